// The alarm that interrupts a wait at the next limit of the call.
#include "platform/dos/limit_alarm.h"

#include <signal.h>
#include <sys/time.h>

#include <cstring>

#include "platform/dos/call_limits.h"

namespace proc {
namespace {

// The signal only has to interrupt the wait; the waiter looks at the clock.
void on_alarm(int) {}

void install_handler() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_alarm;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: the wait must return
  sigaction(SIGALRM, &sa, nullptr);
}

void set_timer(long ms) {
  struct itimerval t {};
  t.it_value.tv_sec = ms / 1000;
  t.it_value.tv_usec = (ms % 1000) * 1000;
  setitimer(ITIMER_REAL, &t, nullptr);
}

}  // namespace

LimitAlarm::LimitAlarm(bool warnings) {
  long ms = ms_to_next_limit(warnings);
  if (ms < 0)
    return;
  install_handler();
  // Zero would disarm the timer: a limit due now still wakes the wait.
  set_timer(ms > 0 ? ms : 1);
  armed_ = true;
}

LimitAlarm::~LimitAlarm() {
  if (armed_)
    set_timer(0);
}

}  // namespace proc
