// Where the kit's key reads come from. The kit knows no terminal: a backend
// installs its key source, and menus, entry forms and boxes only call
// get_key.
#pragma once

namespace kit {

// Waits for one key and returns its code (see keys.h), or kNoKey.
using KeySource = int (*)();

// What a key source returns when its wait ended without a key because the
// warning of a limit of the call is due (call_limits.h): get_key gives the
// warning and reads again.
constexpr int kNoKey = -1;

// Installs the source that get_key asks; nullptr removes it.
void set_key_source(KeySource source);

// Gives the warning of a limit of the call (proc::kEndTimeUp,
// proc::kEndIdle) that is due, for instance in a box that waits for a key.
using LimitWarning = void (*)(int limit);
void set_limit_warning(LimitWarning warning);

// Waits for one key, without echo, from the installed source. Without one it
// returns Esc at once, so that nothing waits for input that cannot come. A
// pending hang-up (proc::request_hangup), or a limit of the call that is
// reached, is taken here: the reader's way out runs instead of the read. A
// limit's warning that is due comes first; every key counts as the caller's
// activity.
int get_key();

}  // namespace kit
