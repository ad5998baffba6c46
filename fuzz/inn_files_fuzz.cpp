// Fuzz target: the INN bridge's readers of INN's active and moderators files,
// the sysop's rules and the reader's submissions, all fed the same input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inn/active_file.h"
#include "inn/group_rules.h"
#include "inn/moderators_file.h"
#include "inn/submission_text.h"
#include "table_builder/group_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  std::vector<inn::ActiveGroup> groups = inn::parse_active(text, warnings);
  for (const auto& g : groups) {
    if (g.high < 0 || g.high > INT32_MAX || !tables::is_newsgroup_name(g.name) ||
        (g.flag == '=' && !tables::is_newsgroup_name(g.aliasTarget)))
      __builtin_trap();  // only what the table can hold is kept
  }
  for (const auto& w : warnings) {
    for (char c : w) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
        __builtin_trap();  // a message never carries the file's control bytes
    }
  }
  std::vector<inn::ModeratorRule> moderators = inn::parse_moderators(text);
  std::vector<inn::GroupRule> rules;
  std::string err;
  if (inn::parse_group_rules(text, rules, err) != 0 && err.empty())
    __builtin_trap();  // a refused rules file always says why
  for (const auto& r : rules) {
    if (r.read.size() > 9 || r.post.size() > 9)
      __builtin_trap();  // levels fit the table's fields
  }
  for (const auto& g : groups) {
    int line = 0;
    inn::moderator_for(moderators, g.name, line);
    inn::rule_for(rules, g.name);
  }
  std::string article = inn::drop_envelope_line(inn::unix_text(text));
  if (article.size() > size)
    __builtin_trap();
  inn::header_value(article, "Message-ID");
  return 0;
}
