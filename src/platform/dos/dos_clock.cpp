// The DOS clock: host local time in the zone the process started with, so the
// reader's own TZ setting does not shift it.
#include "platform/dos/dos_clock.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace dos {
namespace {

struct StartZone {
  bool set = false;
  std::string value;
  StartZone() {
    if (const char* tz = std::getenv("TZ")) {
      set = true;
      value = tz;
    }
  }
};

// Taken before main runs, i.e. before the reader sets its TZ.
const StartZone startZone;

// Puts TZ back to what it was when it goes out of scope.
class ZoneSwap {
 public:
  ZoneSwap() {
    if (const char* tz = std::getenv("TZ")) {
      had_ = true;
      saved_ = tz;
    }
    apply(startZone.set, startZone.value);
  }
  ~ZoneSwap() { apply(had_, saved_); }
  ZoneSwap(const ZoneSwap&) = delete;
  ZoneSwap& operator=(const ZoneSwap&) = delete;

 private:
  static void apply(bool set, const std::string& value) {
    if (set) {
      ::setenv("TZ", value.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  bool had_ = false;
  std::string saved_;
};

}  // namespace

ClockTime dos_clock() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  {
    ZoneSwap swap;
    ::localtime_r(&now, &tm);
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
          tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace dos
