// What the caller is told of the limits of the call: a warning a minute
// before the end (a box, or the bottom row while a relayed program has the
// screen), and a last message before the door ends.
#pragma once

// Installs the warnings for the key reads and the relayed programs.
void install_limit_notices();

// The message of a limit that has ended the call (proc::kEndTimeUp,
// proc::kEndIdle), left on the screen a few seconds for the caller to read.
void show_limit_end(int reason);
