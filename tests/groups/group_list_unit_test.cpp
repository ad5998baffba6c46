// Group list entries in memory: the entry states and the next-new search
// where it needs no question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groups/group_list.h"

namespace {

TEST(GroupListTest, EntryStates) {
  struct Case {
    std::string text;
    bool fresh, dead;
  };
  const std::vector<Case> cases = {
      {"comp.x", true, false}, {"COMP.X", false, false},   {"12a.x", true, false},
      {"123a", false, false},  {"COMP.X *", false, false}, {"###############", false, true},
      {"####", false, true},   {"##a", true, false},       {"###a", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupList::has_new_articles(c.text), c.fresh) << c.text;
    EXPECT_EQ(GroupList::is_dead(c.text), c.dead) << c.text;
  }
}

TEST(GroupListTest, SlotsKeepAtMostSixtyFourCharacters) {
  GroupList list;
  ASSERT_TRUE(list.allocate(3));
  list.set_entry(3, std::string(70, 'a'));
  EXPECT_EQ(list.entry(3), std::string(64, 'a'));
  list.set_entry(4, "beyond the slots");  // ignored, no write past the block
  EXPECT_EQ(list.entry(4), "");
  list.release();
}

TEST(GroupListTest, EntriesGrowWithoutLosingTheOthers) {
  // A full block: every entry at its longest, then one shrunk and grown
  // again and again, so that the texts must be packed anew.
  GroupList list;
  ASSERT_TRUE(list.allocate(3));
  for (int i = 0; i <= 3; ++i) list.set_entry(i, std::string(64, char('a' + i)));
  list.set_entry(1, "x");
  for (int round = 0; round < 5; ++round) {
    list.set_entry(2, "short");
    list.set_entry(2, std::string(64, 'z'));
    list.set_entry(1, std::string(10 + round, 'y'));
  }
  list.set_entry(0, std::string("AB\0CD", 5));  // a NUL ends the text
  EXPECT_EQ(list.entry(0), "AB");
  EXPECT_EQ(list.entry(1), std::string(14, 'y'));
  EXPECT_EQ(list.entry(2), std::string(64, 'z'));
  EXPECT_EQ(list.entry(3), std::string(64, 'd'));
  EXPECT_EQ(list.entry_length(2), 64);
  list.release();
}

TEST(GroupListTest, NextNewWrapsWithoutAsking) {
  struct Case {
    std::vector<std::string> entries;
    int highlight;
    int expected;
  };
  const std::vector<Case> cases = {
      {{"a.one", "B.TWO", "C.THREE"}, 2, 0},
      {{"A.ONE", "b.two", "C.THREE", "d.four"}, 1, 3},
      {{"A.ONE", "b.two", "C.THREE", "d.four"}, 3, 1},
      {{"a.one", "B.TWO"}, -1, 0},
  };
  for (const Case& c : cases) {
    GroupList list;
    ASSERT_TRUE(list.allocate(10));
    for (std::size_t i = 0; i < c.entries.size(); ++i) list.set_entry(int(i), c.entries[i]);
    list.count = int(c.entries.size());
    list.highlight = c.highlight;
    EXPECT_EQ(list.next_new(), c.expected) << c.highlight;
    list.release();
  }
}

}  // namespace
