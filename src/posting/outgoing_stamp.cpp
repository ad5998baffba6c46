// The Message-ID and Date of an outgoing message, made from one clock reading.
#include "posting/outgoing_stamp.h"

#include <cstdio>

#include "frame/reader.h"
#include "posting/header_value.h"

namespace {

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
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
  make_at(dos::dos_clock(), r.user.loginName, r.site.nodeName, r.site.timeZone);
}

void OutgoingStamp::make_at(const dos::ClockTime& t, const std::string& login,
                            const std::string& node, const std::string& zone) {
  int weekday = t.weekday < 0 || t.weekday > 6 ? 0 : t.weekday;
  int month = t.month < 1 || t.month > 12 ? 1 : t.month;
  // No daylight-saving rule is applied, so the flag is always 0.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%01d%03d%01d%02d%02d%02d%02d%02d%02d", 0,
                day_of_year(t.year, month, t.day), weekday, t.year - 1900, month - 1, t.day, t.hour,
                t.minute, t.second);
  std::string local = header_value(login) + digits;
  // Two messages within one second would otherwise share their ID, and a news
  // server drops the second as a duplicate.
  int times = ++made_[local];
  if (times > 1)
    local += "." + std::to_string(times);
  messageId = "<" + local + "@" + header_value(node) + ">";

  char date[64];
  std::snprintf(date, sizeof date, "%s, %02d %s %04d %02d:%02d:%02d ", kWeekdays[weekday], t.day,
                kMonths[month - 1], t.year, t.hour, t.minute, t.second);
  dateText = date + header_value(zone);
}

OutgoingStamp& outgoing_stamp() {
  static OutgoingStamp stamp;
  return stamp;
}
