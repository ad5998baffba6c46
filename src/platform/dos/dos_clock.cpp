// The DOS clock: host local time in the zone the process started with, so the
// reader's own TZ setting does not shift it.
#include "platform/dos/dos_clock.h"

#include <cerrno>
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

// The pinned second of TIDEPOOL_TEST_CLOCK, else the host's.
std::time_t clock_now() {
  const char* setting = std::getenv("TIDEPOOL_TEST_CLOCK");
  char* end = nullptr;
  errno = 0;
  long long given = setting ? std::strtoll(setting, &end, 10) : -1;
  if (setting && end != setting && *end == '\0' && errno == 0 && given >= 0)
    return static_cast<std::time_t>(given);
  return std::time(nullptr);
}

}  // namespace

ClockTime dos_clock() {
  std::time_t now = clock_now();
  std::tm tm{};
  {
    ZoneSwap swap;
    // A pinned second past what the host can show reads as now.
    if (::localtime_r(&now, &tm) == nullptr) {
      now = std::time(nullptr);
      ::localtime_r(&now, &tm);
    }
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
          tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(tm.tm_gmtoff / 60)};
}

}  // namespace dos
