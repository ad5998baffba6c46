// Free memory from TIDEPOOL_FREE_MEMORY, the buffers held against it, and the
// DOS clock's independence of the reader's TZ.
#include "platform/dos/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/dos_clock.h"
#include "support/dos_host_tree.h"

namespace {

using tptest::DosHostTree;

// The limit is 1000 bytes. While a holds 600, a request for 401 is one byte too many: it fails and
// leaves b without data, but 400 just fits.
TEST(Memory, HeldBuffersCountAgainstTheSetting) {
  DosHostTree t("mem");
  ::setenv("TIDEPOOL_FREE_MEMORY", "1000", 1);
  EXPECT_EQ(dos::free_memory(), 1000);
  dos::TrackedBuffer a;
  ASSERT_TRUE(a.allocate(600));
  EXPECT_EQ(a.size(), 600u);
  EXPECT_EQ(dos::free_memory(), 400);
  {
    dos::TrackedBuffer b;
    EXPECT_FALSE(b.allocate(401));
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_TRUE(b.allocate(400));
    EXPECT_EQ(dos::free_memory(), 0);
  }
  // The end of the inner scope destroyed b and gave its 400 back, while a still holds 600.
  EXPECT_EQ(dos::free_memory(), 400);
  // Reallocating gives the old buffer back first.
  EXPECT_TRUE(a.allocate(1000));
  a.release();
  EXPECT_EQ(dos::free_memory(), 1000);

  ::unsetenv("TIDEPOOL_FREE_MEMORY");
  EXPECT_GT(dos::free_memory(), 0);
}

long minute_of_day(const dos::ClockTime& c) {
  return c.hour * 60L + c.minute;
}

TEST(DosClock, ReaderTimeZoneDoesNotShiftTheClock) {
  DosHostTree t("clock");
  ::setenv("TZ", "MEZ0", 1);
  dos::ClockTime a = dos::dos_clock();
  ::setenv("TZ", "XYZ-12", 1);
  dos::ClockTime b = dos::dos_clock();
  // Adding 1440 keeps the difference from going negative when midnight falls between the readings:
  // 23:59 then 00:00 gives (0 - 1439 + 1440) % 1440 = 1. The two zones lie twelve hours apart, so
  // a clock that followed TZ would give 720.
  long diff = (minute_of_day(b) - minute_of_day(a) + 1440) % 1440;
  EXPECT_LE(diff, 1);
  EXPECT_STREQ(std::getenv("TZ"), "XYZ-12");
  EXPECT_GE(a.month, 1);
  EXPECT_LE(a.month, 12);
}

}  // namespace
