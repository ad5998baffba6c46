// When the limits of a call warn and end it: a minute before and only where
// the limit is longer than that, once (inactivity: again after a key), not
// while a program has the caller's keys, and at once when no time is left.
// The moments are read from ms_to_next_limit with wide margins.
#include "platform/dos/call_limits.h"

#include <gtest/gtest.h>

#include "platform/dos/hangup.h"

namespace {

// Within a second of `expected` milliseconds from now.
void expect_next_near(long expected, bool warnings = true) {
  long next = proc::ms_to_next_limit(warnings);
  EXPECT_LE(next, expected);
  EXPECT_GT(next, expected - 1000);
}

TEST(CallLimits, WarningsComeAMinuteBeforeOnceAndEndsAfter) {
  proc::set_time_left(-1);
  proc::set_idle_limit(0);
  EXPECT_EQ(proc::ms_to_next_limit(), -1);
  EXPECT_EQ(proc::check_limits(), 0);

  // Half a minute of inactivity: no warning, only the end.
  proc::set_idle_limit(30);
  expect_next_near(30000);
  // Two minutes: the warning first, given once; a key starts it anew.
  proc::set_idle_limit(120);
  expect_next_near(60000);
  proc::warning_given(proc::kEndIdle);
  expect_next_near(120000);
  proc::note_activity();
  expect_next_near(60000);
  // Waits that cannot give a warning wake for the end only.
  expect_next_near(120000, false);
  // While a program has the keys the door cannot see, nothing counts.
  proc::hold_idle(true);
  EXPECT_EQ(proc::ms_to_next_limit(), -1);
  proc::hold_idle(false);
  expect_next_near(60000);

  // The time left comes first when it is nearer.
  proc::set_time_left(90);
  expect_next_near(30000);
  proc::warning_given(proc::kEndTimeUp);
  expect_next_near(60000);
  proc::set_idle_limit(0);
  expect_next_near(90000);
  EXPECT_EQ(proc::check_limits(), 0);
  EXPECT_EQ(proc::hangup_signal(), 0);
}

// Last: the end it requests stays pending for the rest of the process.
TEST(CallLimits, NoTimeLeftEndsTheCallAtOnce) {
  proc::set_idle_limit(0);
  proc::set_time_left(0);
  EXPECT_EQ(proc::ms_to_next_limit(), 0);
  EXPECT_EQ(proc::check_limits(), 0);
  EXPECT_EQ(proc::hangup_signal(), proc::kEndTimeUp);
  EXPECT_EQ(proc::hangup_status(proc::kEndTimeUp), 0);
  EXPECT_EQ(proc::hangup_status(SIGHUP), 129);
}

}  // namespace
