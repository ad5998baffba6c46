// The Message-ID and Date of an outgoing message, made from one clock reading.
#include "posting/outgoing_stamp.h"

#include <cstdio>
#include <cstdlib>

#include "frame/reader.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/process.h"
#include "posting/header_token.h"

namespace {

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A news server refuses a longer Message-ID, brackets included.
constexpr std::size_t kMessageIdMax = 250;

bool leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "+hhmm" or "-hhmm" with minutes below 60, UT or GMT (in any case): a zone
// a mail or news reader understands as it stands.
bool standard_zone(const std::string& zone) {
  if (dos::compare_nocase(zone, "UT") == 0 || dos::compare_nocase(zone, "GMT") == 0)
    return true;
  if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-') || zone[3] > '5')
    return false;
  for (std::size_t i = 1; i < 5; ++i) {
    if (zone[i] < '0' || zone[i] > '9')
      return false;
  }
  return true;
}

// The offset as "+hhmm" or "-hhmm".
std::string numeric_zone(int minutesEast) {
  int minutes = std::abs(minutesEast);
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d%02d", minutesEast < 0 ? '-' : '+', minutes / 60 % 100,
                minutes % 60);
  return text;
}

}  // namespace

int day_of_year(int year, int month, int day) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int m = month < 1 ? 1 : (month > 12 ? 12 : month);
  int yday = before[m - 1] + day - 1;
  if (m > 2 && leap_year(year))
    ++yday;
  return yday;
}

void OutgoingStamp::make() {
  const Reader& r = reader();
  make_at(dos::dos_clock(), r.user.loginName, r.site.nodeName, r.site.timeZone, proc::process_id());
}

void OutgoingStamp::make_at(const dos::ClockTime& t, const std::string& login,
                            const std::string& node, const std::string& zone, long processId) {
  int weekday = t.weekday < 0 || t.weekday > 6 ? 0 : t.weekday;
  int month = t.month < 1 || t.month > 12 ? 1 : t.month;
  // The reader's own zone has no daylight-saving rule, so the flag is 0.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%01d%03d%01d%02d%02d%02d%02d%02d%02d", 0,
                day_of_year(t.year, month, t.day), weekday, t.year - 1900, month - 1, t.day, t.hour,
                t.minute, t.second);
  // Two messages of this run within one second would otherwise share their
  // ID, and a news server drops the second as a duplicate.
  int times = ++made_[login + digits];
  std::string tail = digits;
  if (times > 1)
    tail += "." + std::to_string(times);
  tail += "." + std::to_string(processId);
  // A login too long for the limit is cut; so is a node that alone is.
  std::size_t room = kMessageIdMax - 3 - tail.size();
  std::string right = as_dot_atom(as_dot_atom(node).substr(0, room));
  std::string left = as_dot_atom(login.substr(0, room - right.size()) + tail);
  messageId = "<" + left + "@" + right + ">";

  char date[64];
  std::snprintf(date, sizeof date, "%s, %02d %s %04d %02d:%02d:%02d ", kWeekdays[weekday], t.day,
                kMonths[month - 1], t.year, t.hour, t.minute, t.second);
  dateText = date + (standard_zone(zone) ? zone : numeric_zone(t.utcOffset));
}

OutgoingStamp& outgoing_stamp() {
  static OutgoingStamp stamp;
  return stamp;
}
