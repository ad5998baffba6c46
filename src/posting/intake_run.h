// Handing a message to the BBS's intake program, RNEWS or RMAIL.
#pragma once

#include <string>

// Runs the command tail with the label ("rnews" or "rmail"). 0 when the
// program ran (whatever it ended with); -1 when it could not be started at
// all, after "!!! CAN'T START <PROGRAM> !!!" has been shown: the message has
// not been handed over.
int run_intake(const std::string& label, const std::string& tail);
