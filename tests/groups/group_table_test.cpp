// The group table over tables written by the table builder: exact seeks,
// both find orders, the rights rule and the new-article classification.
#include "groups/group_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/reader.h"
#include "platform/dos/ascii_case.h"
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

namespace {

// The walk that loads the list finds for every name what the name's own
// lookup finds: names and their prefixes, aliases, deleted records, missing
// names and names that differ only in case.
TEST(GroupTableTest, WalkAgreesWithLookupsOneByOne) {
  GroupsSite site("table_walk");
  std::vector<tables::GroupSpec> groups;
  std::vector<std::string> names;
  for (int i = 0; i < 1007; ++i) {
    std::string name = (i % 13 == 0 ? "Grp.Mixed." : "grp.") + std::to_string(i);
    std::string alias = i % 7 == 0 ? "alias." + std::to_string(i) : "";
    groups.push_back(group_spec(name, i, alias));
    groups.back().deleted = i % 11 == 0;
    groups.back().read = i % 3 == 0 ? "200" : "";
    names.push_back(name);
    names.push_back(dos::lower_ascii(name));
    if (i % 5 == 0)
      names.push_back(dos::upper_ascii(name));
    if (!alias.empty())
      names.push_back(alias);
    if (i % 25 == 0)
      names.push_back("nothere." + std::to_string(i));
  }
  // Names in the table twice: the later copy is live where the first one
  // is deleted, which the lookup must find past the deleted one.
  for (int i = 0; i < 1007; i += 17) {
    groups.push_back(group_spec(groups[static_cast<std::size_t>(i)].name, 5000 + i));
  }
  std::srand(16);
  for (std::size_t i = names.size() - 1; i > 0; --i)
    std::swap(names[i], names[static_cast<std::size_t>(std::rand()) % (i + 1)]);
  ASSERT_NO_FATAL_FAILURE(site.open_table(groups));

  GroupTable& table = group_table();
  tptest::ReaderStateGuard state;
  reader().user.accessLevel = 100;
  std::vector<long> walked;
  table.find_groups(names, walked);
  ASSERT_EQ(walked.size(), names.size());
  // The list's own lookup reads each record once, in file order.
  std::vector<std::string_view> views(names.begin(), names.end());
  std::vector<GroupTable::Found> looked;
  table.look_up(views, looked);
  ASSERT_EQ(looked.size(), names.size());
  int found = 0;
  int byAlias = 0;
  int pastDeleted = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    long alone = table.find_group(names[i], false) == 0 ? table.recno() : 0;
    EXPECT_EQ(walked[i], alone) << names[i];
    EXPECT_EQ(looked[i].recno, alone) << names[i];
    if (alone != 0) {
      EXPECT_EQ(looked[i].high, table.number(table.fHighNum)) << names[i];
      EXPECT_EQ(looked[i].mayRead, table.may_read() == 1) << names[i];
    }
    found += alone != 0;
    byAlias += alone != 0 && table.found_by_alias();
    pastDeleted += alone > 1007;
  }
  EXPECT_GT(pastDeleted, 0);
  // A few names, in order: the walk that stops after the last of them, and
  // fewer still, sought one by one, find the same.
  std::vector<std::string> few(names.begin(), names.end());
  std::sort(few.begin(), few.end());
  for (std::size_t count : {std::size_t{60}, std::size_t{9}}) {
    std::vector<std::string_view> part(few.begin(), few.begin() + static_cast<long>(count));
    table.look_up(part, looked);
    for (std::size_t i = 0; i < count; ++i) {
      long alone = table.find_group(few[i], false) == 0 ? table.recno() : 0;
      EXPECT_EQ(looked[i].recno, alone) << few[i] << " of " << count;
    }
  }
  // The walk itself stood in for the seeks here; keys out of order it refuses.
  table.select_name_index();
  std::vector<long> recnos;
  EXPECT_EQ(table.table().seek_all({"alias.7", "grp.1", "grp.10"}, " ", recnos), 0);
  EXPECT_EQ(recnos, (std::vector<long>{0, 2, 11}));
  EXPECT_EQ(table.table().seek_all({"grp.10", "grp.1"}, " ", recnos), -1);
  // Every kind of answer was asked for.
  EXPECT_GT(found, 1000);
  EXPECT_GT(byAlias, 100);
  EXPECT_LT(found, static_cast<int>(names.size()) - 300);
}

}  // namespace
