// Handing a message to the BBS's intake program, RNEWS or RMAIL.
#pragma once

#include <string>

// Results of a hand-over.
constexpr int kHandedOver = 0;  // the program ran and exited 0
// The program said it kept the text itself (exit status 75), as the INN
// adapters do with UNSENT.nnn.
constexpr int kKeptByIntake = 1;
// Not handed over: the reader kept the submission as the next UNSENT.nnn
// (or, where no name was free, left it under its own name).
constexpr int kKeptByReader = -1;

// The exit status by which an intake says it kept the text itself.
constexpr int kIntakeKeptStatus = 75;

// Runs the command tail with the label ("rnews" or "rmail"), which reads
// the submission, in a process group of its own and with its standard error
// kept in a file of the run. Anything but kHandedOver shows a box that says
// what happened, where the text is, and the program's own message; the
// submission file is then gone from its temporary name.
int hand_over(const std::string& label, const std::string& tail, const std::string& submission);
