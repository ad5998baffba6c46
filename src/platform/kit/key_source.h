// Where the kit's key reads come from. The kit knows no terminal: a backend
// installs its key source, and menus, entry forms and boxes only call
// get_key.
#pragma once

namespace kit {

// Waits for one key and returns its code (see keys.h).
using KeySource = int (*)();

// Installs the source that get_key asks; nullptr removes it.
void set_key_source(KeySource source);

// Waits for one key, without echo, from the installed source. Without one it
// returns Esc at once, so that nothing waits for input that cannot come. A
// pending hang-up (proc::request_hangup) is taken here: the reader's way out
// runs instead of the read.
int get_key();

}  // namespace kit
