// Telnet commands in the bytes of a caller's connection.
#include "platform/interp/telnet_filter.h"

namespace dos {
namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
// The caller keeps this state as a plain int that starts at 0, so kData must stay 0.
enum TelnetState { kData = 0, kCommand, kOption, kSub, kSubIac };

}  // namespace

TelnetByte telnet_byte(int& state, unsigned char b) {
  switch (state) {
    case kData:
      if (b != kIac)
        return TelnetByte::kData;
      state = kCommand;
      return TelnetByte::kCommand;
    case kCommand:
      if (b == kIac) {
        state = kData;
        return TelnetByte::kEscaped255;
      }
      // 251 to 254 wait for one option byte, so 255 253 24 drops three bytes; other commands end
      // here.
      state = b == kSb ? kSub : (b >= 251 && b <= 254) ? kOption : kData;
      return TelnetByte::kCommand;
    case kOption:
      state = kData;
      return TelnetByte::kCommand;
    case kSub:
      if (b == kIac)
        state = kSubIac;
      return TelnetByte::kCommand;
    default:  // kSubIac
      // A doubled IAC inside SB returns to kSub, so 255 255 240 does not end it.
      state = b == kSe ? kData : kSub;
      return TelnetByte::kCommand;
  }
}

}  // namespace dos
