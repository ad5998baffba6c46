// The time left and the inactivity limit of the call, on the monotonic clock.
#include "platform/dos/call_limits.h"

#include <time.h>

#include <initializer_list>

#include "platform/dos/hangup.h"

namespace proc {
namespace {

// How long before its end a limit is warned of.
constexpr long kWarnMs = 60000;

struct Limits {
  long timeEnd = -1;  // ms on the monotonic clock, -1 none
  bool timeWarns = false;
  bool timeWarned = false;
  long idleMs = 0;  // 0 none
  long lastActivity = 0;
  bool idleWarned = false;
  bool held = false;
};

Limits& limits() {
  static Limits l;
  return l;
}

long now_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A held or absent limit gives no idle end and no idle warning, since both moments are worked out
// through this test.
bool idle_runs(const Limits& l) {
  return l.idleMs > 0 && !l.held;
}

// The moments of the next events; -1 for those that do not come.
long time_warn_at(const Limits& l) {
  return l.timeEnd >= 0 && l.timeWarns && !l.timeWarned ? l.timeEnd - kWarnMs : -1;
}
long idle_end_at(const Limits& l) {
  return idle_runs(l) ? l.lastActivity + l.idleMs : -1;
}
long idle_warn_at(const Limits& l) {
  // With a limit of 300000 ms and the last key at 1000000, the end is 1300000 and the warning
  // comes at 1240000.
  return idle_runs(l) && l.idleMs > kWarnMs && !l.idleWarned ? idle_end_at(l) - kWarnMs : -1;
}

bool reached(long at, long now) {
  return at >= 0 && now >= at;
}

}  // namespace

void set_time_left(long seconds) {
  Limits& l = limits();
  if (seconds < 0) {
    l.timeEnd = -1;
    return;
  }
  l.timeEnd = now_ms() + seconds * 1000;
  // Strictly longer: 60 seconds gives no warning, 61 gives one after the first second.
  l.timeWarns = seconds * 1000 > kWarnMs;
  l.timeWarned = false;
}

void set_idle_limit(long seconds) {
  Limits& l = limits();
  l.idleMs = seconds > 0 ? seconds * 1000 : 0;
  // Without this the limit would count from an older activity, or from 0 if there was none, and
  // could be reached at once.
  note_activity();
}

long idle_limit() {
  return limits().idleMs / 1000;
}

void note_activity() {
  Limits& l = limits();
  l.lastActivity = now_ms();
  l.idleWarned = false;
}

void hold_idle(bool held) {
  Limits& l = limits();
  // Only a real end of a hold restarts the time; releasing when nothing is held must not count as
  // activity.
  if (l.held && !held)
    note_activity();
  l.held = held;
}

int check_limits() {
  const Limits& l = limits();
  long now = now_ms();
  // Ends are tested before warnings, so a late call past both moments hangs up without warning.
  if (reached(l.timeEnd, now)) {
    request_hangup(kEndTimeUp);
    return 0;
  }
  if (reached(idle_end_at(l), now)) {
    request_hangup(kEndIdle);
    return 0;
  }
  // Repeated on each call until warning_given() marks it.
  if (reached(time_warn_at(l), now))
    return kEndTimeUp;
  if (reached(idle_warn_at(l), now))
    return kEndIdle;
  return 0;
}

void warning_given(int limit) {
  Limits& l = limits();
  if (limit == kEndTimeUp)
    l.timeWarned = true;
  if (limit == kEndIdle)
    l.idleWarned = true;
}

long ms_to_next_limit(bool warnings) {
  const Limits& l = limits();
  long next = -1;
  long none = -1;
  for (long at : {l.timeEnd, idle_end_at(l), warnings ? time_warn_at(l) : none,
                  warnings ? idle_warn_at(l) : none}) {
    if (at >= 0 && (next < 0 || at < next))
      next = at;
  }
  if (next < 0)
    return -1;
  // A moment already passed gives 0, as a negative result would read as no limit; a due warning
  // keeps it at 0 until warning_given().
  long left = next - now_ms();
  return left > 0 ? left : 0;
}

}  // namespace proc
