// The terminal part's key source: keys from the key script in headless mode,
// from the screen, or before it is up from the plain console.
#pragma once

namespace kit {

// Installs the terminal part as the kit's key source and display (any number
// of times).
void install_keyboard();

// One key, without echo. In headless mode the next key of the script; when
// the script is used up the process ends with status 3 after "key script
// exhausted" on standard error. Before the screen is up on a terminal the key
// comes from the console; when standard input is not a terminal and is at its
// end, it returns 0 at once. Each read first writes a screen-log block.
// While the screen is up, Ctrl-L never comes back: it repaints the terminal
// and the next key is read (each with its own log block).
int keyboard_key();

}  // namespace kit
