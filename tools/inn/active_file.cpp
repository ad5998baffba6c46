// Parses INN's active file into the groups the BBS table can hold.
#include "inn/active_file.h"

#include <cstdint>
#include <set>

#include "inn/text_lines.h"
#include "table_builder/group_name.h"

namespace inn {
namespace {

// Turns the text of an active file into ActiveGroup entries, one line at a time. A line passes a
// chain of checks: field count, name, both numbers, flag, alias target and last repetition. The
// first check that fails adds one warning and skips the line, so a bad line does not stop the
// rest. The check functions return nullptr for success or the reason as text, which goes into the
// warning.
constexpr long long kMaxArticle = INT32_MAX;

// Article numbers: digits only and within the reader's signed 32 bits.
const char* check_number(std::string_view text, long long& value) {
  for (char c : text) {
    if (c < '0' || c > '9')
      return "not a number";
  }
  if (text.empty())
    return "not a number";
  // Leading zeros are dropped first, so the length test below measures the value: "0000000000042"
  // becomes "42", and "000" keeps one zero. Ten digits at most fit a long long, so the comparison
  // with kMaxArticle sees the true number.
  std::string_view digits = text;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 10 || !parse_unsigned(digits, value) || value > kMaxArticle)
    return "article number beyond 2147483647";
  return nullptr;
}

const char* check_flag(const std::string& flag, ActiveGroup& g) {
  if (flag.size() == 1 && std::string_view("ynmxj").find(flag[0]) != std::string_view::npos) {
    g.flag = flag[0];
    return nullptr;
  }
  if (flag.size() > 1 && flag[0] == '=') {
    g.flag = '=';
    g.aliasTarget = flag.substr(1);
    return nullptr;
  }
  return "unknown flag";
}

std::string not_a_name(const std::string& name) {
  return "not a valid newsgroup name (" + tables::shown_name(name) + ")";
}

}  // namespace

std::vector<ActiveGroup> parse_active(std::string_view text, std::vector<std::string>& warnings) {
  std::vector<ActiveGroup> groups;
  std::set<std::string> seen;
  int lineNo = 0;
  for (const std::string& line : split_lines(text)) {
    ++lineNo;
    std::vector<std::string> w = split_words(line);
    if (w.empty() || w[0][0] == '#')
      continue;
    auto warn = [&](const std::string& why) {
      warnings.push_back("active line " + std::to_string(lineNo) + ": " + why + ", left out");
    };
    if (w.size() != 4) {
      warn("expected name, high, low and flag");
      continue;
    }
    // The name before all else: the other messages repeat it.
    if (!tables::is_newsgroup_name(w[0])) {
      warn(not_a_name(w[0]));
      continue;
    }
    ActiveGroup g;
    g.name = w[0];
    long long high = 0;
    // The low mark is only checked, not kept in the entry.
    long long low = 0;
    const char* why = check_number(w[1], high);
    if (why == nullptr)
      why = check_number(w[2], low);
    if (why == nullptr)
      why = check_flag(w[3], g);
    if (why != nullptr) {
      warn(std::string(why) + " (" + w[0] + ")");
      continue;
    }
    if (g.flag == '=' && !tables::is_newsgroup_name(g.aliasTarget)) {
      warn(not_a_name(g.aliasTarget));
      continue;
    }
    // Names are recorded only after the other checks, so an unusable line does not make a later
    // good line for the same group count as a repeat.
    if (!seen.insert(g.name).second) {
      warn("group " + g.name + " repeated");
      continue;
    }
    g.high = static_cast<long>(high);
    groups.push_back(std::move(g));
  }
  return groups;
}

}  // namespace inn
