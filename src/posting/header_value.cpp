// Texts that go into one line of an outgoing header.
#include "posting/header_value.h"

std::string header_value(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      c = ' ';
  }
  return out;
}
