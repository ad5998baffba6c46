// What the group table prescribes for the header of an article posted to a
// group: the caller copies the fields from the group's record.
#pragma once

#include <string>

struct GroupHeaderFields {
  std::string dist;    // DIST, as the table gives it (trailing blanks kept)
  std::string ask[8];  // ASK1 ... ASK8, as the table gives them
};
