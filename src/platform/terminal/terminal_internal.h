// What the keyboard needs from the backends beyond the public screen calls.
#pragma once

namespace kit {

// The next key from the terminal backend (ends the process on a signal or a
// lost terminal).
int terminal_key();
// The next scripted key (ends the process with status 3 when none is left).
int headless_key();
// Draws the whole screen again on the terminal (nothing in headless mode or
// while a child program has it).
void repaint_screen();
// Ends the process when a hang-up or termination signal came in.
void end_if_signalled();

}  // namespace kit
