// The cell model: every drawing operation of the kit ends up here, and the
// backends only ever show this model.
#include "platform/kit/screen.h"

#include <cstdio>

#include "platform/kit/display.h"

namespace kit {

ScreenModel& screen() {
  static ScreenModel model;
  return model;
}

void put_char(int row, int col, unsigned char ch, unsigned char attr) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols)
    return;
  screen().cells[row][col] = Cell{ch, attr};
}

void put_text(int row, int col, std::string_view text, unsigned char attr) {
  for (unsigned char ch : text) put_char(row, col++, ch, attr);
}

void fill(int top, int left, int bottom, int right, unsigned char ch, unsigned char attr) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) put_char(r, c, ch, attr);
  }
}

void clear_screen(unsigned char attr) {
  fill(0, 0, kRows - 1, kCols - 1, ' ', attr);
}

void set_cursor(int row, int col) {
  screen().cursorRow = row;
  screen().cursorCol = col;
}

void park_cursor() {
  set_cursor(kRows - 1, kCols);
}

namespace {

void scroll_up() {
  ScreenModel& s = screen();
  for (int r = 1; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) s.cells[r - 1][c] = s.cells[r][c];
  }
  for (int c = 0; c < kCols; ++c) s.cells[kRows - 1][c] = Cell{};
}

void new_line() {
  ScreenModel& s = screen();
  s.cursorCol = 0;
  if (++s.cursorRow >= kRows) {
    scroll_up();
    s.cursorRow = kRows - 1;
  }
}

}  // namespace

void console_write(std::string_view text) {
  if (!display_up()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  ScreenModel& s = screen();
  // A cursor placed outside the screen (parked, or off the bottom) starts
  // writing on the last row.
  if (s.cursorRow < 0)
    s.cursorRow = 0;
  if (s.cursorRow >= kRows)
    s.cursorRow = kRows - 1;
  if (s.cursorCol < 0)
    s.cursorCol = 0;
  for (unsigned char ch : text) {
    switch (ch) {
      case '\n':
        new_line();
        break;
      case '\r':
        s.cursorCol = 0;
        break;
      case '\b':
        if (s.cursorCol > 0)
          s.cursorCol = (s.cursorCol > kCols ? kCols : s.cursorCol) - 1;
        break;
      case '\a':
        break;
      case '\t':
        if (s.cursorCol >= kCols)
          new_line();
        s.cursorCol = (s.cursorCol / 8 + 1) * 8;
        break;
      default:
        // The wrap waits for the next character, so that a full last row
        // does not scroll the screen.
        if (s.cursorCol >= kCols)
          new_line();
        put_char(s.cursorRow, s.cursorCol++, ch, 7);
        break;
    }
  }
  refresh();
}

std::string row_text(int row) {
  std::string out(kCols, ' ');
  if (row < 0 || row >= kRows)
    return out;
  for (int c = 0; c < kCols; ++c) out[c] = static_cast<char>(screen().cells[row][c].ch);
  return out;
}

}  // namespace kit
