// Ending the process group of a program that talks to the caller once the
// call has ended: SIGHUP first, so that an editor saves what it holds, and
// SIGKILL for whatever is still there a few seconds later.
#pragma once

#include <sys/types.h>

namespace dos {

class ChildEnding {
 public:
  // How long the group has after SIGHUP.
  static constexpr long kGraceMs = 3000;

  // Sends SIGHUP (and SIGCONT, for a stopped program) to the group led by
  // `leader` and starts the grace; once only.
  void begin(pid_t leader);
  bool begun() const { return leader_ > 0; }
  // SIGKILL for the group once the grace is over.
  void kill_if_overdue();
  // After the leader has ended: waits, at most to the end of the grace, for
  // the rest of its group, then kills what is left.
  void finish();

 private:
  pid_t leader_ = -1;
  long deadline_ = 0;
  bool killed_ = false;
};

// The exit status of a wait status: the program's status, 128 + the signal
// that ended it, -1 for anything else.
int child_status(int waitStatus);

}  // namespace dos
