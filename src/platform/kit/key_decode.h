// Turning what a terminal sends into DOS key codes: curses key names for the
// screen backend, raw escape sequences for the console phase.
#pragma once

#include <string_view>

namespace kit {

// The DOS code of a curses key name ("KEY_UP", "KEY_F(3)", "kHOM5"); 0 when
// the key has no DOS counterpart.
int key_from_curses_name(std::string_view name);

// The DOS code of the bytes a terminal sent after ESC ("[A", "OP", "[5~");
// 0 when unknown.
int key_from_escape_sequence(std::string_view seq);

// The DOS code of an ordinary character from the terminal: DEL as Backspace,
// LF as Enter, a code point of the code page's upper half as its byte; -1 when
// it has none.
int key_from_char(char32_t ch);

}  // namespace kit
