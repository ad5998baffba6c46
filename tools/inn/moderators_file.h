// INN's moderators file: "pattern:address" lines, the first match wins, and
// %s in the address stands for the group name with dots turned to dashes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inn {

struct ModeratorRule {
  std::string pattern;
  std::string address;
  int line = 0;  // in the file, for messages
};

std::vector<ModeratorRule> parse_moderators(std::string_view text);

// The moderator address for a group, empty when no line matches; line gets
// the matching line's number.
std::string moderator_for(const std::vector<ModeratorRule>& rules, const std::string& group,
                          int& line);

}  // namespace inn
