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
};

ClockTime dos_clock();

}  // namespace dos
