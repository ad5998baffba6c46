// Start-up, the main loop and the end of the run.
#pragma once

// The whole reader; never returns (every way out goes through the process
// exit).
[[noreturn]] void reader_main(int argc, char** argv);
