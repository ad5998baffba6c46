// What the caller types, on its way to a program on the relayed terminal:
// the line end a BBS terminal sends for Enter (CR, CR LF or CR NUL) becomes
// the one CR a terminal sends, and telnet commands a BBS passes through are
// dropped. Pure: the state between reads is the caller's, so a pair split
// across two reads comes out as if it came in one.
#pragma once

#include <string>
#include <string_view>

namespace dos {

struct RelayInputState {
  bool afterCr = false;  // a CR just came: a following LF or NUL is part of it
  int telnet = 0;        // where in a telnet command the input stands
};

// Appends what the program gets for `bytes` to `out`.
void filter_relay_input(RelayInputState& state, std::string_view bytes, std::string& out);

}  // namespace dos
