// The caller's bytes for a program on the relayed terminal.
#include "platform/interp/relay_input.h"

namespace dos {
namespace {

// Telnet: IAC starts a command; WILL/WONT/DO/DONT take one option byte; SB
// runs until IAC SE; a doubled IAC is the byte 255 itself.
constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
enum TelnetState { kData = 0, kCommand, kOption, kSub, kSubIac };

// True when the byte belonged to a telnet command (its data byte, if any, is
// put out).
bool telnet_byte(RelayInputState& st, unsigned char b, std::string& out) {
  switch (st.telnet) {
    case kData:
      if (b != kIac)
        return false;
      st.telnet = kCommand;
      return true;
    case kCommand:
      if (b == kIac) {
        st.telnet = kData;
        st.afterCr = false;
        out.push_back(static_cast<char>(b));
        return true;
      }
      st.telnet = b == kSb ? kSub : (b >= 251 && b <= 254) ? kOption : kData;
      return true;
    case kOption:
      st.telnet = kData;
      return true;
    case kSub:
      if (b == kIac)
        st.telnet = kSubIac;
      return true;
    default:  // kSubIac
      st.telnet = b == kSe ? kData : kSub;
      return true;
  }
}

}  // namespace

void filter_relay_input(RelayInputState& state, std::string_view bytes, std::string& out) {
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (telnet_byte(state, b, out))
      continue;
    bool afterCr = state.afterCr;
    state.afterCr = b == '\r';
    if (afterCr && (b == '\n' || b == 0))
      continue;
    out.push_back(ch);
  }
}

}  // namespace dos
