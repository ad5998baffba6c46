// The 80 x 25 cell model of the text screen (a CP437 byte and an attribute
// per cell) that windows draw into and the backends show.
#pragma once

#include <string>
#include <string_view>

namespace kit {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 7;
};

struct ScreenModel {
  Cell cells[kRows][kCols];
  int cursorRow = 0;
  int cursorCol = 0;
};

ScreenModel& screen();

void put_char(int row, int col, unsigned char ch, unsigned char attr);
// Writes text from (row, col) on one row, clipped at the right edge.
void put_text(int row, int col, std::string_view text, unsigned char attr);
void fill(int top, int left, int bottom, int right, unsigned char ch, unsigned char attr);
void clear_screen(unsigned char attr = 7);

void set_cursor(int row, int col);
// Row 24, outside the visible columns.
void park_cursor();

// Text written "directly to the screen": at the cursor, line feeds moving to
// the next row's start, the screen scrolling at the bottom. Before the screen
// is up the text goes to standard output instead.
void console_write(std::string_view text);

// The CP437 bytes of one row, 80 characters.
std::string row_text(int row);

// Pushes the model to the installed display (nothing in headless mode).
void refresh();

}  // namespace kit
