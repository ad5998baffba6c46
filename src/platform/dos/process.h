// The one way out of the process: runs what the layers registered (terminal
// restore, the last screen-log block) and ends with the given status.
#pragma once

namespace proc {

using ExitHook = void (*)(int status);

// Hooks run in reverse order of registration, once, before the process ends.
void add_exit_hook(ExitHook hook);

// True once end_process has begun: what is still held goes with the
// process, so releasing it need not go through the system.
bool ending();

// The host's number of this process: no two running sessions share it.
long process_id();

// Ends the process with `status` (DOS style: -1 arrives as 255, -2 as 254).
[[noreturn]] void end_process(int status);

}  // namespace proc
