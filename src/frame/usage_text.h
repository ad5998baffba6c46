// The usage text shown for a wrong command line.
#pragma once

// Writes the usage text to the standard error stream, with its one key wait.
void write_usage();
