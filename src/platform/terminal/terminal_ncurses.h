// The ncurses backend: the one place that talks to the terminal while the
// screen is up.
#pragma once

#include <string>

#include "platform/kit/screen.h"

namespace kit {

// Starts curses on the terminal; -1 with a message when there is none or it
// is smaller than 80 x 25.
int curses_start(std::string& err);
// Restores the terminal.
void curses_stop();
// Shows the model (glyphs, colours, cursor).
void curses_draw(const ScreenModel& model);
// Clears the terminal and shows the whole model again.
void curses_repaint(const ScreenModel& model);
// The next key as a DOS code; -2 when a signal interrupted the wait, -1 when
// the terminal is gone.
int curses_get_key(const ScreenModel& model);
// Around a child program.
void curses_suspend();
void curses_resume(const ScreenModel& model);

}  // namespace kit
