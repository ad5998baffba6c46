// The ncurses (wide) backend: CP437 cells as UTF-8 glyphs in the colours of
// their attributes, and terminal keys as DOS key codes.
#include "platform/terminal/terminal_ncurses.h"

#ifndef _XOPEN_SOURCE_EXTENDED
// Must be defined before curses.h is read, or the header may not declare the wide-character calls
// used below, such as setcchar and get_wch.
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/kit/cp437.h"
#include "platform/kit/key_decode.h"
#include "platform/kit/keys.h"
#include "platform/terminal/terminal_size.h"

namespace kit {
namespace {

// Holds one curses screen: term is set from a successful start until stop, and the calls in
// between do nothing useful without it. Drawing copies the whole model into stdscr and leaves it
// to curses to send only the differences. Reading a key draws first, then turns the curses code,
// key name or character into a DOS code. Suspend and resume must come as a pair, since resume
// restores the modes that suspend saved.
SCREEN* term = nullptr;
bool colours = false;

// Sequences some terminals send for keys their terminfo entry lacks; they get
// codes of our own above every curses code.
struct ExtraKey {
  const char* seq;
  int dos;
};
constexpr ExtraKey kExtraKeys[] = {
    {"\033[1;5H", kCtrlHome}, {"\033[1;5F", kCtrlEnd}, {"\033[5;5~", kCtrlPgUp},
    {"\033[6;5~", kCtrlPgDn}, {"\033[H", kHome},       {"\033[F", kEnd},
    {"\033[1~", kHome},       {"\033[4~", kEnd},       {"\033OH", kHome},
    {"\033OF", kEnd},         {"\033[Z", kShiftTab},
};
// An entry's code is this base plus its index, so the entry at index 3 becomes 0x3003, and
// curses_get_key subtracts the base to find it again.
constexpr int kExtraBase = 0x3000;

// DOS colour numbers onto curses colours.
constexpr short kColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair 0 is the terminal's default (grey on black); black on black takes
// its number instead.
short pair_for(int fg, int bg) {
  // White on blue is 1 * 8 + 7 = 15. Numbers 0 and 7 trade places, so the 64 combinations still
  // get 64 different pairs.
  int n = bg * 8 + fg;
  if (n == 7)
    return 0;
  if (n == 0)
    return 7;
  return static_cast<short>(n);
}

bool utf8_locale() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

int curses_start(std::string& err) {
  if (term)
    return 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    err = "The screen needs a terminal on standard input and output.";
    return -1;
  }
  // Glyphs need a UTF-8 character type; only that category is changed.
  std::setlocale(LC_CTYPE, "");
  if (!utf8_locale())
    std::setlocale(LC_CTYPE, "C.UTF-8");
  // newterm returns null for an unknown terminal, where initscr would end the process.
  term = newterm(nullptr, stdout, stdin);
  if (!term) {
    err = "The terminal type is unknown (TERM); the screen cannot start.";
    return -1;
  }
  set_term(term);
  if (LINES < kRows || COLS < kCols) {
    // The size is copied before the screen is torn down, for use in the message.
    int cols = COLS, lines = LINES;
    endwin();
    delscreen(term);
    term = nullptr;
    err = terminal_too_small_message(cols, lines);
    return -1;
  }
  // Raw mode delivers Ctrl-C, Ctrl-Z and Ctrl-S as keys instead of signals or flow control; nonl
  // keeps Enter distinct from Ctrl-J.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  // Curses waits this many milliseconds after an Esc byte to see whether a key sequence follows,
  // so a short delay makes the Esc key itself respond quickly.
  set_escdelay(25);
  for (size_t i = 0; i < sizeof kExtraKeys / sizeof kExtraKeys[0]; ++i) {
    // Zero means the sequence is not bound yet; a binding from terminfo is kept.
    if (key_defined(kExtraKeys[i].seq) == 0) {
      define_key(kExtraKeys[i].seq, kExtraBase + static_cast<int>(i));
    }
  }
  colours = has_colors();
  if (colours) {
    start_color();
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        short p = pair_for(fg, bg);
        // Pair 0 cannot be set with init_pair. Pairs beyond the terminal's limit are skipped, and
        // curses_draw falls back to pair 0 for them.
        if (p != 0 && p < COLOR_PAIRS)
          init_pair(p, kColour[fg], kColour[bg]);
      }
    }
  }
  clearok(curscr, TRUE);
  return 0;
}

void curses_stop() {
  if (!term)
    return;
  curs_set(1);
  endwin();
  delscreen(term);
  term = nullptr;
  std::fflush(stdout);
}

void curses_draw(const ScreenModel& model) {
  if (!term)
    return;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = model.cells[r][c];
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
      // Attribute 0x1E gives foreground 6, background 1 and bold, which is pair 14. Bit 7 is not
      // used.
      int fg = cell.attr & 7, bg = (cell.attr >> 4) & 7;
      attr_t a = (cell.attr & 8) ? A_BOLD : A_NORMAL;
      short pair = 0;
      if (colours) {
        pair = pair_for(fg, bg);
        if (pair >= COLOR_PAIRS)
          pair = 0;
      } else if (bg != 0) {
        a |= A_REVERSE;
      }
      cchar_t cc;
      setcchar(&cc, glyph, a, pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);  // the last cell cannot advance the cursor; that is fine
    }
  }
  bool visible = model.cursorRow >= 0 && model.cursorRow < kRows && model.cursorCol >= 0 &&
                 model.cursorCol < kCols;
  if (visible) {
    curs_set(1);
    wmove(stdscr, model.cursorRow, model.cursorCol);
  } else {
    curs_set(0);
    wmove(stdscr, kRows - 1, kCols - 1);
  }
  wrefresh(stdscr);
}

void curses_repaint(const ScreenModel& model) {
  if (!term)
    return;
  // Line noise may have left colours set, which the clear would take: they
  // go first. Then what curses believes the terminal shows is forgotten, so
  // that the refresh clears it and sends every cell.
  char* normal = tigetstr(const_cast<char*>("sgr0"));
  if (normal != nullptr && normal != reinterpret_cast<char*>(-1))
    putp(normal);
  clearok(curscr, TRUE);
  curses_draw(model);
}

int curses_get_key(const ScreenModel& model) {
  if (!term)
    return -1;
  while (true) {
    curses_draw(model);
    wint_t ch = 0;
    // Cleared so that an EINTR left from an earlier call cannot be taken for an interrupted wait.
    errno = 0;
    int r = get_wch(&ch);
    if (r == ERR)
      return errno == EINTR ? -2 : -1;
    if (r == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        clearok(curscr, TRUE);
        continue;
      }
      int code = 0;
      if (ch >= kExtraBase &&
          ch < kExtraBase + static_cast<int>(sizeof kExtraKeys / sizeof kExtraKeys[0])) {
        code = kExtraKeys[ch - kExtraBase].dos;
      } else if (const char* name = keyname(static_cast<int>(ch))) {
        code = key_from_curses_name(name);
      }
      if (code != 0)
        return code;
      // A key without a DOS code is dropped and the wait goes on.
      continue;
    }
    int code = key_from_char(static_cast<char32_t>(ch));
    if (code > 0)
      return code;
  }
}

void curses_suspend() {
  if (!term)
    return;
  def_prog_mode();
  endwin();
  std::fflush(stdout);
}

void curses_resume(const ScreenModel& model) {
  if (!term)
    return;
  reset_prog_mode();
  // Curses does not know what the child program printed, so the whole screen must be repainted
  // rather than just the differences.
  clearok(curscr, TRUE);
  curses_draw(model);
}

}  // namespace kit
