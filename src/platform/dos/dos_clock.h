// The DOS clock: the host's local wall-clock time.
#pragma once

namespace dos {

struct ClockTime {
  int year;     // e.g. 2026
  int month;    // 1-12
  int day;      // 1-31
  int weekday;  // 0 = Sunday
  int hour;
  int minute;
  int second;
  int utcOffset;  // minutes east of UTC at that moment, summer time included
};

// Test hook: TIDEPOOL_TEST_CLOCK=SECONDS (since 1970-01-01 00:00 UTC) pins
// the clock to that second, still read in the host's zone, so two runs can
// share a second on purpose.
ClockTime dos_clock();

}  // namespace dos
