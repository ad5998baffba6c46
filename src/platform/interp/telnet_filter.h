// Telnet commands in the bytes of a caller's connection, which a BBS may pass
// through: IAC starts a command; WILL, WONT, DO and DONT take one option
// byte; SB runs until IAC SE; a doubled IAC is the byte 255 itself.
#pragma once

namespace dos {

enum class TelnetByte {
  kData,        // the caller's byte
  kEscaped255,  // the second IAC of a doubled one: the byte 255
  kCommand,     // part of a command: dropped
};

// What `b` is; `state` (0 outside a command) moves on with it and stays the
// caller's between reads.
TelnetByte telnet_byte(int& state, unsigned char b);

}  // namespace dos
