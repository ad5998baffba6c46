// The DOS clock pinned by TIDEPOOL_TEST_CLOCK, and its offset from UTC
// matching the reading in the host's zone.
#include "platform/dos/dos_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The second a reading stands for, from its fields and its offset.
long long utc_seconds(const dos::ClockTime& c) {
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  return static_cast<long long>(::timegm(&tm)) - c.utcOffset * 60LL;
}

TEST(DosClock, PinnedToTheGivenSecond) {
  ::setenv("TIDEPOOL_TEST_CLOCK", "1798911604", 1);
  dos::ClockTime a = dos::dos_clock();
  // The reader's own zone does not move it.
  ::setenv("TZ", "XYZ-12", 1);
  dos::ClockTime b = dos::dos_clock();
  ::unsetenv("TZ");
  ::unsetenv("TIDEPOOL_TEST_CLOCK");
  EXPECT_EQ(utc_seconds(a), 1798911604);
  EXPECT_EQ(utc_seconds(b), 1798911604);
  EXPECT_EQ(a.second, 4);
}

TEST(DosClock, HostClockWhenNotPinned) {
  const char* const settings[] = {
      "", "12x", "-5", "99999999999999999999999", "999999999999999999", nullptr};
  for (const char* setting : settings) {
    SCOPED_TRACE(setting ? setting : "unset");
    if (setting) {
      ::setenv("TIDEPOOL_TEST_CLOCK", setting, 1);
    } else {
      ::unsetenv("TIDEPOOL_TEST_CLOCK");
    }
    long long now = static_cast<long long>(std::time(nullptr));
    long long read = utc_seconds(dos::dos_clock());
    EXPECT_GE(read, now);
    EXPECT_LE(read, now + 2);
  }
  ::unsetenv("TIDEPOOL_TEST_CLOCK");
}

}  // namespace
