// The sysop's rules file: which access level may read and post in which
// groups, and their default Distribution.
//
//   # pattern      read  post  [distribution]
//   *              -     10
//   tp.binaries    20    20    local
//
// A pattern is a shell-style wildcard over the group name (* ? [...]); the
// last line that matches a group wins. "-" leaves a level blank (no limit).
// The distribution fits the table's DIST (40 characters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inn {

struct GroupRule {
  std::string pattern;
  std::string read;  // number text of at most 9 characters, or empty
  std::string post;
  std::string dist;
};

// Returns 0, or -1 with a message naming the line in err.
int parse_group_rules(std::string_view text, std::vector<GroupRule>& rules, std::string& err);

// The last matching rule, or an all-blank one.
GroupRule rule_for(const std::vector<GroupRule>& rules, const std::string& group);

// INN's own groups, which carry no callers' articles: control and control.*,
// junk, to and to.*.
bool is_inn_own_group(const std::string& group);

// Whether a rule names the group's hierarchy in so many words: it matches,
// and its first component is the group's, without wildcards ("control.*"
// names control.cancel, "*" and "c*" do not).
bool rules_name(const std::vector<GroupRule>& rules, const std::string& group);

}  // namespace inn
