// The common exit of the reader.
#pragma once

// Releases the buffers, closes the group table, restores the terminal and
// ends the process with `status`.
[[noreturn]] void exit_reader(int status);
