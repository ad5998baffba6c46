// Ending a program's process group after the call has ended.
#include "platform/interp/child_ending.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace dos {
namespace {

long now_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

void ChildEnding::begin(pid_t leader) {
  if (begun() || leader <= 0)
    return;
  leader_ = leader;
  deadline_ = now_ms() + kGraceMs;
  ::kill(-leader_, SIGHUP);
  ::kill(-leader_, SIGCONT);
}

void ChildEnding::kill_if_overdue() {
  if (begun() && !killed_ && now_ms() >= deadline_) {
    ::kill(-leader_, SIGKILL);
    killed_ = true;
  }
}

void ChildEnding::finish() {
  if (!begun())
    return;
  // kill with signal 0 finds the group while any member is left.
  while (!killed_ && ::kill(-leader_, 0) == 0 && now_ms() < deadline_) ::usleep(20000);
  if (!killed_)
    ::kill(-leader_, SIGKILL);
  killed_ = true;
}

int child_status(int waitStatus) {
  if (WIFEXITED(waitStatus))
    return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus))
    return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace dos
