// The common exit of the reader.
#pragma once

// Ends the process with `status` through the exit hooks: the buffers and the
// group table are released, the terminal restored.
[[noreturn]] void exit_reader(int status);
