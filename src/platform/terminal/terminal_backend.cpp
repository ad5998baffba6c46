// Picks the terminal backend from the environment.
#include "platform/terminal/terminal_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/terminal_ansi.h"
#include "platform/terminal/terminal_ncurses.h"

namespace kit {
namespace {

// Two constant tables put both backends behind the same calls, and the chooser returns a pointer
// to one, valid for the whole run and not to be freed. Entries are positional: draw, repaint and
// resume share a signature, so a swapped pair would still compile.
constexpr TerminalBackend kNcurses = {curses_start,   curses_stop,    curses_draw,  curses_repaint,
                                      curses_get_key, curses_suspend, curses_resume};
constexpr TerminalBackend kAnsi = {ansi_start,   ansi_stop,    ansi_draw,  ansi_repaint,
                                   ansi_get_key, ansi_suspend, ansi_resume};

}  // namespace

const TerminalBackend* choose_terminal_backend(std::string& err) {
  const char* name = std::getenv("TIDEPOOL_TERMINAL");
  // The null test comes first because a string_view cannot be built from null. Matching is exact,
  // so "ANSI" ends in the error below.
  if (!name || !*name || std::string_view(name) == "ncurses")
    return &kNcurses;
  if (std::string_view(name) == "ansi")
    return &kAnsi;
  err = std::string("TIDEPOOL_TERMINAL is \"") + name + "\"; it must be ncurses or ansi.";
  return nullptr;
}

// Reads the environment itself, so it needs no backend chosen first; unset, empty or unknown names
// give false without a message.
bool bbs_terminal_named() {
  const char* name = std::getenv("TIDEPOOL_TERMINAL");
  return name && std::string_view(name) == "ansi";
}

}  // namespace kit
