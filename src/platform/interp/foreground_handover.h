// The terminal's foreground for a program that talks to the caller and runs
// in a process group of its own: it reads the keys and gets the terminal's
// signals (Ctrl+C, a hang-up) as a program in the foreground does, and the
// door takes the foreground back when it has ended. Only where the door has
// the foreground of its controlling terminal.
#pragma once

#include <sys/types.h>

namespace dos {

class ForegroundHandover {
 public:
  ForegroundHandover();
  // Takes the foreground back.
  ~ForegroundHandover();
  ForegroundHandover(const ForegroundHandover&) = delete;
  ForegroundHandover& operator=(const ForegroundHandover&) = delete;

  // The controlling terminal, for the program to take the foreground before
  // it starts; -1 when there is nothing to hand over.
  int tty() const { return tty_; }
  // Gives the foreground to the program's group (from the door's side too,
  // so that neither has to wait for the other).
  void give_to(pid_t group);

 private:
  int tty_ = -1;
  bool given_ = false;
};

// Makes `group` the foreground of `tty` from a process that may be in the
// background itself. Async-signal-safe.
void set_foreground(int tty, pid_t group);

}  // namespace dos
