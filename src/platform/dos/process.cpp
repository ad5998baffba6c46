// Runs the registered exit hooks and ends the process; the process's number.
#include "platform/dos/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace proc {
namespace {
constexpr int kMaxHooks = 16;
ExitHook hooks[kMaxHooks];
int hookCount = 0;
bool endingNow = false;
}  // namespace

void add_exit_hook(ExitHook hook) {
  if (hookCount < kMaxHooks)
    hooks[hookCount++] = hook;
}

bool ending() {
  return endingNow;
}

long process_id() {
  return static_cast<long>(::getpid());
}

void end_process(int status) {
  if (!endingNow) {
    endingNow = true;
    for (int i = hookCount - 1; i >= 0; --i) hooks[i](status);
  }
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace proc
