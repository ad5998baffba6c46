// The terminal backends behind one set of calls, and the choice between them
// (TIDEPOOL_TERMINAL: "ncurses", the default, or "ansi").
#pragma once

#include <string>

#include "platform/kit/screen.h"

namespace kit {

struct TerminalBackend {
  int (*start)(std::string& err);
  void (*stop)();
  void (*draw)(const ScreenModel& model);
  // Draws the whole model again, whatever the terminal shows now.
  void (*repaint)(const ScreenModel& model);
  // -2 when a signal interrupted the wait, -1 when the terminal is gone.
  int (*get_key)(const ScreenModel& model);
  void (*suspend)();
  void (*resume)(const ScreenModel& model);
};

// The backend TIDEPOOL_TERMINAL names; nullptr with a message for a name
// that is none of them.
const TerminalBackend* choose_terminal_backend(std::string& err);
// True when TIDEPOOL_TERMINAL names the ANSI-BBS backend: the caller is on a
// BBS terminal program at the other end of the door's connection.
bool bbs_terminal_named();

}  // namespace kit
