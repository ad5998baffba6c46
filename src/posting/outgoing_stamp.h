// The Message-ID and Date of an outgoing message, made from one clock reading.
#pragma once

#include <map>
#include <string>

#include "platform/dos/dos_clock.h"

struct OutgoingStamp {
  std::string messageId;  // angle brackets included
  std::string dateText;   // the value of the Date header

  // Both texts from the DOS clock, the caller's login, the site's node and
  // time zone, and this process's number.
  void make();
  // Both texts from the given reading. The process number before the "@"
  // tells apart sessions within one second; a Message-ID that this stamp
  // made before in the run also gets ".2", ".3", ... in front of it. A zone
  // other than a numeric offset, UT or GMT gives way to the reading's offset.
  void make_at(const dos::ClockTime& time, const std::string& login, const std::string& node,
               const std::string& zone, long processId);

 private:
  std::map<std::string, int> made_;  // Message-ID without suffix -> times made
};

// The stamp of the run: it keeps its texts until the next make.
OutgoingStamp& outgoing_stamp();

// Day of the year, 0 for 1 January.
int day_of_year(int year, int month, int day);
