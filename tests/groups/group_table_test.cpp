// The group table over tables written by the table builder: exact seeks,
// both find orders, the rights rule and the new-article classification.
#include "groups/group_table.h"

#include <gtest/gtest.h>

#include "frame/reader.h"
#include "support/groups_site.h"
#include "support/reader_state_guard.h"

namespace {

using tptest::group_spec;
using tptest::GroupsSite;

TEST(GroupTableTest, FindsExactNamesAndAliases) {
  GroupsSite site("table_find");
  ASSERT_NO_FATAL_FAILURE(
      site.open_table({group_spec("rec.music.misc", 10), group_spec("rec.music", 20),
                       group_spec("comp.real", 30, "alt.other")}));
  GroupTable& table = group_table();
  struct Case {
    std::string name;
    bool fresh;
    bool found;
    bool byAlias;
    int32_t high;
  };
  const std::vector<Case> cases = {
      {"rec.music", false, true, false, 20},     {"rec.music", true, true, false, 20},
      {"rec.music.misc", true, true, false, 10}, {"rec.mus", false, false, false, 0},
      {"rec.mus", true, false, false, 0},        {"alt.other", false, true, true, 30},
      {"alt.other", true, true, true, 30},       {"REC.MUSIC", true, false, false, 0},
  };
  for (const Case& c : cases) {
    int rc = table.find_group(c.name, c.fresh);
    EXPECT_EQ(rc == 0, c.found) << c.name << " fresh " << c.fresh;
    if (!c.found || rc != 0)
      continue;
    EXPECT_EQ(table.found_by_alias(), c.byAlias) << c.name;
    EXPECT_EQ(table.number(table.fHighNum), c.high) << c.name;
    EXPECT_EQ(table.text(table.fDir, 140), "c:\\news");
  }
  // seek_name leaves no blank behind and only tests for 0.
  table.select_name_index();
  EXPECT_EQ(table.seek_name("rec.music"), 0);
  EXPECT_NE(table.seek_name("zzz"), 0);
}

TEST(GroupTableTest, RightsRule) {
  struct Case {
    std::vector<std::string> groups;  // GROUP1, GROUP2, ...; the rest blank
    std::string read;
    int32_t userGroup, access;
    int expected;
  };
  const std::vector<Case> cases = {
      {{"", "5"}, "", 9, 0, 1},  // GROUP1 blank: no group test at all
      {{"3", "5"}, "", 5, 0, 1},
      {{"3", "5"}, "", 4, 0, -1},
      {{"0"}, "", 0, 0, 1},
      {{"0"}, "", 1, 0, -1},
      {{}, "50", 0, 50, 1},
      {{}, "50", 0, 49, -1},
      {{"3"}, "50", 3, 49, -1},
      {{}, "-5", 0, -5, 1},
      // Every slot up to the eighth admits on its own.
      {{"1", "2", "3"}, "", 3, 0, 1},
      {{"1", "2", "3", "4", "5", "6", "7"}, "", 7, 0, 1},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, "", 8, 0, 1},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, "", 9, 0, -1},
      // A blank slot between two set ones is skipped, not the end.
      {{"1", "", "", "4", "", "", "", "8"}, "", 8, 0, 1},
      {{"1", "", "", "4", "", "", "", "8"}, "", 4, 0, 1},
      {{"1", "", "", "4", "", "", "", "8"}, "", 0, 0, -1},
  };
  tptest::ReaderStateGuard state;
  for (const Case& c : cases) {
    GroupsSite site("table_rights");
    tables::GroupSpec g = group_spec("r.g", 1);
    for (size_t i = 0; i < c.groups.size(); ++i) g.group[i] = c.groups[i];
    g.read = c.read;
    g.post = c.read;
    ASSERT_NO_FATAL_FAILURE(site.open_table({g}));
    reader().user.userGroup = c.userGroup;
    reader().user.accessLevel = c.access;
    GroupTable& table = group_table();
    ASSERT_EQ(table.find_group("r.g", true), 0);
    std::string label = std::to_string(c.groups.size()) + " slots, user group " +
                        std::to_string(c.userGroup) + ", level " + c.read;
    EXPECT_EQ(table.may_read(), c.expected) << label;
    EXPECT_EQ(table.may_post(), c.expected) << label;
  }
}

TEST(GroupTableTest, WalksInNameOrderAndTrimsTexts) {
  GroupsSite site("table_walk");
  tables::GroupSpec b = group_spec("b.group", 1);
  b.mod = "moderator@example.org   ";
  ASSERT_NO_FATAL_FAILURE(site.open_table({group_spec("c.group", 1), b, group_spec("a.group", 1)}));
  GroupTable& table = group_table();
  table.select_name_index();
  ASSERT_EQ(table.first(), 0);
  std::vector<std::string> names;
  do {
    names.push_back(table.text(table.fGrpName, 81));
  } while (table.skip() == 0 && !table.eof());
  EXPECT_EQ(names, (std::vector<std::string>{"a.group", "b.group", "c.group"}));
  ASSERT_EQ(table.find_group("b.group", true), 0);
  EXPECT_EQ(table.text(table.fMod, 120), "moderator@example.org");
  EXPECT_EQ(table.text(table.fMod, 6), "moder");
  EXPECT_TRUE(GroupTable::has_new(11, 10));
  EXPECT_FALSE(GroupTable::has_new(10, 10));
}

}  // namespace
