// Wakes a blocking wait (a key read, a wait for a child) when the next limit
// of the call is due: SIGALRM, which interrupts the wait, for as long as the
// object lives.
#pragma once

namespace proc {

class LimitAlarm {
 public:
  // Armed for proc::ms_to_next_limit(warnings); not at all when there is
  // no limit.
  explicit LimitAlarm(bool warnings = true);
  ~LimitAlarm();
  LimitAlarm(const LimitAlarm&) = delete;
  LimitAlarm& operator=(const LimitAlarm&) = delete;

 private:
  bool armed_ = false;
};

}  // namespace proc
