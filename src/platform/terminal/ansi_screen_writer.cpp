// Renders the cell model for an ANSI-BBS terminal. BBS terminals show bytes 1
// to 31 as their CP437 glyphs except the few they act on; those few get a
// look-alike so that no article text can move or clear the caller's screen.
#include "platform/terminal/ansi_screen_writer.h"

namespace kit {
namespace {

// DOS colour numbers onto ANSI colour numbers.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Fewer blanks than this at a row's end are written rather than erased.
constexpr int kMinErase = 4;

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

void set_attr(AnsiShown& sh, int attr, std::string& out) {
  if (sh.attr == attr)
    return;
  out += "\033[0;";
  if (attr & 0x08)
    out += "1;";
  if (attr & 0x80)
    out += "5;";
  out += '3';
  append_number(out, kAnsiColour[attr & 7]);
  out += ";4";
  append_number(out, kAnsiColour[(attr >> 4) & 7]);
  out += 'm';
  sh.attr = attr;
}

void move_to(AnsiShown& sh, int row, int col, std::string& out) {
  if (sh.row == row && sh.col == col)
    return;
  if (sh.row == row && sh.col >= 0 && col > sh.col) {
    out += "\033[";
    if (col - sh.col > 1)
      append_number(out, col - sh.col);
    out += 'C';
  } else {
    out += "\033[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
  }
  sh.row = row;
  sh.col = col;
}

// Writes one cell at the cursor, which must stand on it.
void put_cell(AnsiShown& sh, const Cell& cell, std::string& out) {
  set_attr(sh, cell.attr, out);
  out += static_cast<char>(ansi_cell_byte(cell.ch));
  sh.model.cells[sh.row][sh.col] = cell;
  if (ansi_glyph_control(cell.ch) || sh.col == kCols - 1) {
    // The cursor may not have moved, or may have wrapped.
    sh.row = -1;
    sh.col = -1;
  } else {
    ++sh.col;
  }
}

// The bottom right cell: writing it would scroll a terminal that wraps at
// once, so it goes one to the left and is pushed into place by an insert.
void put_last_cell(AnsiShown& sh, const ScreenModel& model, std::string& out) {
  constexpr int r = kRows - 1;
  const Cell& last = model.cells[r][kCols - 1];
  move_to(sh, r, kCols - 2, out);
  set_attr(sh, last.attr, out);
  out += static_cast<char>(ansi_cell_byte(last.ch));
  out += "\033[" + std::to_string(r + 1) + ";" + std::to_string(kCols - 1) + "H\033[@";
  sh.row = r;
  sh.col = kCols - 2;
  put_cell(sh, model.cells[r][kCols - 2], out);
  sh.model.cells[r][kCols - 1] = last;
}

bool blank(const Cell& c) {
  return c.ch == ' ' || c.ch == 0 || c.ch == 255;
}

// Where a row's trailing run of blanks in one attribute begins (kCols when
// the row does not end in a blank).
int blank_tail(const Cell* row) {
  if (!blank(row[kCols - 1]))
    return kCols;
  int s = kCols - 1;
  while (s > 0 && blank(row[s - 1]) && row[s - 1].attr == row[kCols - 1].attr) --s;
  return s;
}

bool same(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.attr == b.attr;
}

void render_row(AnsiShown& sh, const ScreenModel& model, int r, std::string& out) {
  const Cell* want = model.cells[r];
  Cell* have = sh.model.cells[r];
  int last = kCols - 1;
  while (last >= 0 && same(want[last], have[last])) --last;
  if (last < 0)
    return;
  int tail = blank_tail(want);
  bool erase = tail <= last && kCols - tail >= kMinErase;
  int end = erase ? tail : kCols;
  for (int c = 0; c < end; ++c) {
    if (same(want[c], have[c]))
      continue;
    if (r == kRows - 1 && c >= kCols - 2) {
      put_last_cell(sh, model, out);
      break;
    }
    move_to(sh, r, c, out);
    put_cell(sh, want[c], out);
  }
  if (erase) {
    move_to(sh, r, tail, out);
    set_attr(sh, want[tail].attr, out);
    out += "\033[K";
    for (int c = tail; c < kCols; ++c) have[c] = want[c];
  }
}

void clear_all(AnsiShown& sh, std::string& out) {
  sh.attr = -1;
  set_attr(sh, 7, out);
  out += "\033[2J";
  for (auto& row : sh.model.cells) {
    for (Cell& c : row) c = Cell{' ', 7};
  }
  sh.row = -1;
  sh.col = -1;
  sh.valid = true;
}

}  // namespace

unsigned char ansi_cell_byte(unsigned char ch) {
  switch (ch) {
    case 0:
    case 255:
      return ' ';
    case 7:  // bullet
      return 0xF9;
    case 8:  // inverse bullet
    case 10:
      return 0xDB;
    case 9:  // circle, male sign
    case 11:
      return 'o';
    case 12:  // female sign
      return '+';
    case 13:  // notes, sun
    case 14:
    case 15:
      return '*';
    case 24:  // arrows
      return '^';
    case 26:
      return '>';
    case 27:
      return '<';
    default:
      return ch;
  }
}

bool ansi_glyph_control(unsigned char ch) {
  return (ch < 32 && ansi_cell_byte(ch) == ch) || ch == 127;
}

void ansi_render(AnsiShown& shown, const ScreenModel& model, std::string& out) {
  if (!shown.valid)
    clear_all(shown, out);
  for (int r = 0; r < kRows; ++r) render_row(shown, model, r, out);
  bool visible = model.cursorRow >= 0 && model.cursorRow < kRows && model.cursorCol >= 0 &&
                 model.cursorCol < kCols;
  if (visible) {
    move_to(shown, model.cursorRow, model.cursorCol, out);
    if (shown.cursorVisible != 1)
      out += "\033[?25h";
  } else if (shown.cursorVisible != 0) {
    out += "\033[?25l";
  }
  shown.cursorVisible = visible ? 1 : 0;
  shown.model.cursorRow = model.cursorRow;
  shown.model.cursorCol = model.cursorCol;
}

}  // namespace kit
