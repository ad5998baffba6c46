// INN's active file: one line per group, "name high low flag".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inn {

struct ActiveGroup {
  std::string name;
  long high = 0;            // high-water mark, fits 32 bits signed
  char flag = 'y';          // y n m x j or '='
  std::string aliasTarget;  // for '=': the group the articles are filed in
};

// Parses the whole file. Comments (#) and blank lines are passed over; a
// line that cannot be used (too few fields, bad or too big numbers, a flag
// INN does not define, a name repeated, a group or alias target that is no
// newsgroup name) is left out with one line in warnings naming the line.
std::vector<ActiveGroup> parse_active(std::string_view text, std::vector<std::string>& warnings);

}  // namespace inn
