// Reads the sysop's READ/POST rules and applies them to a group.
#include "inn/group_rules.h"

#include <fnmatch.h>

#include "inn/text_lines.h"

namespace inn {
namespace {

// Parses the rules file into an ordered list and answers questions about a group from it. Parsing
// stops at the first bad line, while the rules before it stay in the caller's list. File order
// matters to the lookup, because later matches override earlier ones.
constexpr size_t kDistWidth = 40;  // DIST

std::string first_component(const std::string& name) {
  return name.substr(0, name.find('.'));
}

// A level as the reader reads it: an optional minus and up to 9 characters.
bool level_text(const std::string& word, std::string& out) {
  if (word == "-") {
    out.clear();
    return true;
  }
  // The minus counts towards the 9 characters: "-12345678" passes, "-123456789" does not. A lone
  // minus was handled above as a blank level.
  size_t start = word[0] == '-' ? 1 : 0;
  if (word.size() > 9 || start == word.size())
    return false;
  for (size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9')
      return false;
  }
  out = word;
  return true;
}

}  // namespace

int parse_group_rules(std::string_view text, std::vector<GroupRule>& rules, std::string& err) {
  int lineNo = 0;
  for (const std::string& line : split_lines(text)) {
    ++lineNo;
    std::vector<std::string> w = split_words(line);
    if (w.empty() || w[0][0] == '#')
      continue;
    GroupRule r;
    r.pattern = w[0];
    // The word count is tested first, so w[1] and w[2] exist when the levels are read.
    bool ok =
        (w.size() == 3 || w.size() == 4) && level_text(w[1], r.read) && level_text(w[2], r.post);
    if (!ok) {
      err = "rules line " + std::to_string(lineNo) +
            ": expected pattern, read level, post level and an optional distribution "
            "(levels are numbers of at most 9 characters or -)";
      return -1;
    }
    if (w.size() == 4 && w[3].size() > kDistWidth) {
      err = "rules line " + std::to_string(lineNo) + ": distribution longer than " +
            std::to_string(kDistWidth) + " characters (the table's DIST holds no more)";
      return -1;
    }
    if (w.size() == 4)
      r.dist = w[3];
    rules.push_back(std::move(r));
  }
  return 0;
}

GroupRule rule_for(const std::vector<GroupRule>& rules, const std::string& group) {
  GroupRule found;
  for (const auto& r : rules) {
    // Without flags '*' also matches dots: "comp.*" covers comp.lang.c, but not comp itself. The
    // loop runs on so that the last match wins.
    if (fnmatch(r.pattern.c_str(), group.c_str(), 0) == 0)
      found = r;
  }
  return found;
}

bool is_inn_own_group(const std::string& group) {
  std::string top = first_component(group);
  return top == "control" || top == "junk" || top == "to";
}

bool rules_name(const std::vector<GroupRule>& rules, const std::string& group) {
  std::string top = first_component(group);
  for (const auto& r : rules) {
    // The first components are compared as plain text, so a wildcard there does not count as
    // naming the hierarchy.
    if (first_component(r.pattern) == top && fnmatch(r.pattern.c_str(), group.c_str(), 0) == 0)
      return true;
  }
  return false;
}

}  // namespace inn
