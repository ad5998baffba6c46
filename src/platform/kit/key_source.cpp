// The installed key source behind get_key.
#include "platform/kit/key_source.h"

#include "platform/dos/hangup.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {
KeySource installed = nullptr;
}  // namespace

void set_key_source(KeySource source) {
  installed = source;
}

int get_key() {
  // A hang-up ends the run here, in ordinary code rather than in the signal
  // handler; inside its own way out every read answers Esc at once.
  if (proc::hangup_signal() == 0) {
    int key = installed ? installed() : kEsc;
    if (proc::hangup_signal() == 0)
      return key;
  }
  proc::take_hangup();
  return kEsc;
}

}  // namespace kit
