// Handing the terminal's foreground to a program and taking it back.
#include "platform/interp/foreground_handover.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace dos {

void set_foreground(int tty, pid_t group) {
  // From the background the change would stop us with SIGTTOU; blocked, it
  // is simply made.
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(tty, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

ForegroundHandover::ForegroundHandover() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return;
  if (tcgetpgrp(fd) != getpgrp()) {
    ::close(fd);
    return;
  }
  tty_ = fd;
}

ForegroundHandover::~ForegroundHandover() {
  if (tty_ < 0)
    return;
  if (given_)
    set_foreground(tty_, getpgrp());
  ::close(tty_);
}

void ForegroundHandover::give_to(pid_t group) {
  if (tty_ < 0)
    return;
  set_foreground(tty_, group);
  given_ = true;
}

}  // namespace dos
