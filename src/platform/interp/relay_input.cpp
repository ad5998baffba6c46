// The caller's bytes for a program on the relayed terminal.
#include "platform/interp/relay_input.h"

#include "platform/interp/telnet_filter.h"

namespace dos {

void filter_relay_input(RelayInputState& state, std::string_view bytes, std::string& out) {
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    // A doubled IAC goes on as the byte 255 it stands for.
    if (telnet_byte(state.telnet, b) == TelnetByte::kCommand)
      continue;
    bool afterCr = state.afterCr;
    state.afterCr = b == '\r';
    if (afterCr && (b == '\n' || b == 0))
      continue;
    out.push_back(ch);
  }
}

}  // namespace dos
