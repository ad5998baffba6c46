// The terminal's size before a backend takes it over: a terminal smaller
// than the screen is asked to grow first.
#pragma once

#include <string>

namespace kit {

// The refusal for a terminal of cols x rows, with how to fix it: for a
// caller on a BBS terminal program (`bbsCaller`), how to set that up.
std::string terminal_too_small_message(int cols, int rows, bool bbsCaller = false);

// When the terminal on standard output is smaller than cols x rows, asks it
// to grow (the xterm window-size sequence) and waits briefly for it. Returns
// 0 when it has the size or cannot be measured, else -1 with the message.
int ensure_terminal_size(int cols, int rows, std::string& err, bool bbsCaller = false);

}  // namespace kit
