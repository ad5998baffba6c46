// Finds a moderated group's submission address the way INN does.
#include "inn/moderators_file.h"

#include <fnmatch.h>

#include "inn/text_lines.h"

namespace inn {
namespace {

// Turns "pattern:address" lines into rules in file order and answers a group with the address of
// the first rule that fits, its placeholders filled in by expand. A catch-all line must therefore
// stand after the narrower ones, or they are never reached.
std::string expand(const std::string& address, const std::string& group) {
  std::string dashed = group;
  for (char& c : dashed) {
    if (c == '.')
      c = '-';
  }
  std::string out;
  for (size_t i = 0; i < address.size(); ++i) {
    if (address[i] == '%' && i + 1 < address.size() && address[i + 1] == 's') {
      out += dashed;
      ++i;
    } else if (address[i] == '%' && i + 1 < address.size() && address[i + 1] == '%') {
      // Both signs are consumed, so "%%s" gives a literal "%s" and not the group name.
      out += '%';
      ++i;
    } else {
      out += address[i];
    }
  }
  return out;
}

}  // namespace

std::vector<ModeratorRule> parse_moderators(std::string_view text) {
  std::vector<ModeratorRule> rules;
  int lineNo = 0;
  for (const std::string& line : split_lines(text)) {
    ++lineNo;
    std::vector<std::string> w = split_words(line);
    if (w.empty() || w[0][0] == '#')
      continue;
    size_t colon = w[0].find(':');
    // Both sides of the first colon must hold text; other lines are skipped but still counted.
    if (colon == std::string::npos || colon == 0 || colon + 1 == w[0].size())
      continue;
    rules.push_back({w[0].substr(0, colon), w[0].substr(colon + 1), lineNo});
  }
  return rules;
}

std::string moderator_for(const std::vector<ModeratorRule>& rules, const std::string& group,
                          int& line) {
  for (const auto& r : rules) {
    // Without flags "*" also matches dots, so "comp.*" takes in comp.lang.c.
    if (fnmatch(r.pattern.c_str(), group.c_str(), 0) == 0) {
      line = r.line;
      return expand(r.address, group);
    }
  }
  return {};
}

}  // namespace inn
