// Bringing the screen up and down: a terminal backend (ncurses, or ANSI-BBS
// with TIDEPOOL_TERMINAL=ansi), or the in-memory backend with its screen log
// when TIDEPOOL_KEYS is set.
#pragma once

#include <string>

namespace kit {

// True when TIDEPOOL_KEYS selects the headless backend.
bool headless();

// Prepares key input for the console phase (loads the key script in headless
// mode). Returns 0, or -1 with a message (unreadable or malformed script).
int init_input(std::string& err);

// Brings up the screen: headless, or the chosen backend on the terminal
// (refused with a message when the terminal is smaller than 80 x 25). Installs the hang-up and
// termination signal handlers and the exit hook that restores the terminal and
// writes the last screen-log block. Returns 0, or -1 with a message.
int start_screen(std::string& err);
bool screen_up();
// Pushes the cell model to the terminal (nothing in headless mode or while a
// child program has it).
void show_screen();
// Restores the terminal; the model stays.
void stop_screen();

// Around a child program: hand the terminal over, take it back and redraw.
void suspend_for_child();
void resume_after_child();

}  // namespace kit
