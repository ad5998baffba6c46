// The bytes that bring an ANSI-BBS terminal from what it shows to the cell
// model: CP437 bytes, cursor moves, erases and colours, only for what changed.
#pragma once

#include <string>

#include "platform/kit/screen.h"

namespace kit {

// What the caller's terminal shows, as far as the bytes sent so far tell.
struct AnsiShown {
  ScreenModel model;
  bool valid = false;  // false: unknown, the next render clears and draws all
  int row = -1;        // the terminal's cursor; -1 when unknown
  int col = -1;
  int attr = -1;  // the colours in force; -1 when unknown
  int cursorVisible = -1;
};

// Appends to `out` what turns `shown` into `model`, and updates `shown`.
void ansi_render(AnsiShown& shown, const ScreenModel& model, std::string& out);

// The byte written for a cell: the cell's own byte, or a look-alike for the
// control bytes that terminals act on (and for 255, the telnet escape).
unsigned char ansi_cell_byte(unsigned char ch);
// True when the byte goes out as itself but a VT terminal would draw nothing
// for it, so the cursor is not trusted afterwards.
bool ansi_glyph_control(unsigned char ch);

}  // namespace kit
