// Reading the answer of a yes/no box.
#include "frame/yes_no.h"

#include "platform/kit/key_source.h"

int read_yes_no() {
  for (;;) {
    int low = kit::get_key() & 0xFF;
    if (low == 'y' || low == 'Y')
      return 1;
    if (low == 'n' || low == 'N')
      return 0;
  }
}
