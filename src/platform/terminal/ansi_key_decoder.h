// Turning the bytes a BBS terminal sends over the caller's connection into DOS
// key codes. Pure: the state between reads is the caller's, so a sequence
// split across reads of a slow line decodes as if it came in one piece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct AnsiKeyState {
  std::string pending;   // an unfinished escape sequence, from its ESC
  int telnet = 0;        // where in a telnet command the input stands
  bool afterCr = false;  // a CR just came: a following LF or NUL is part of it
};

// Decodes `bytes`, appending every complete key to `keys`. Unknown escape
// sequences and telnet commands are dropped.
void ansi_decode_keys(AnsiKeyState& state, std::string_view bytes, std::vector<int>& keys);

// True when the state holds a lone ESC that is a key of its own unless more
// bytes follow soon.
bool ansi_esc_waiting(const AnsiKeyState& state);
// Nothing followed in time: a lone ESC becomes the Esc key.
void ansi_decode_timeout(AnsiKeyState& state, std::vector<int>& keys);

}  // namespace kit
