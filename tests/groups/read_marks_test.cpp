// Saving the read mark of the current group from the newest article read.
#include "groups/read_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "frame/current_group.h"
#include "groups/group_list.h"
#include "support/groups_site.h"
#include "support/reader_state_guard.h"

namespace {

using tptest::group_spec;
using tptest::GroupsSite;

// The newest of the articles read, none when the list is empty.
std::optional<int32_t> newest(const std::vector<int>& read) {
  // max_element returns the end iterator for an empty list, and reading through that is undefined,
  // so the empty case leaves first.
  if (read.empty())
    return std::nullopt;
  return *std::max_element(read.begin(), read.end());
}

TEST(ReadMarksTest, SavesTheNewestReadArticle) {
  struct Case {
    int16_t showNew;
    long high;
    std::vector<int> read;
    std::string joinAfter;
    // The list entry starts as "REC.X" in each case, so lower case afterwards shows that save
    // changed it.
    std::string entryAfter;
  };
  const std::string before = "rec.x 100\r\nother.y 5\r\n";
  // With the group's highest article at 110, a newest read of 107 leaves articles unread and the
  // entry turns lower case; with 107 as the highest it stays upper case. Reading nothing keeps
  // mark 100, still below 110, so the entry turns lower case too. With showNew 0 neither the file
  // nor the entry changes, whatever was read.
  const std::vector<Case> cases = {
      {1, 110, {103, 107}, "rec.x 107\r\nother.y 5\r\n", "rec.x"},
      {1, 107, {103, 107}, "rec.x 107\r\nother.y 5\r\n", "REC.X"},
      {1, 110, {}, before, "rec.x"},
      {0, 110, {103, 107}, before, "REC.X"},
  };
  tptest::ReaderStateGuard state;
  for (const Case& c : cases) {
    GroupsSite site("marks");
    ASSERT_NO_FATAL_FAILURE(
        site.open_table({group_spec("rec.x", c.high), group_spec("other.y", 9)}));
    site.write_join(before);
    GroupList& list = group_list();
    ASSERT_TRUE(list.allocate(5));
    list.set_entry(0, "REC.X");
    list.count = 1;
    current_group().name = "REC.X";
    current_group().index = 0;
    show_new() = c.showNew;
    ReadMarks::save(newest(c.read));
    EXPECT_EQ(site.join_bytes(), c.joinAfter) << c.high;
    EXPECT_EQ(list.entry(0), c.entryAfter) << c.high;
  }
}

TEST(ReadMarksTest, GroupJoinedUnderItsAliasKeepsTheAliasLine) {
  GroupsSite site("marks_alias");
  tptest::ReaderStateGuard state;
  ASSERT_NO_FATAL_FAILURE(site.open_table({group_spec("real.name", 50, "old.name")}));
  site.write_join("old.name 1\r\n");
  GroupList& list = group_list();
  ASSERT_TRUE(list.allocate(5));
  list.set_entry(0, "OLD.NAME");
  list.count = 1;
  // The current group carries the alias, while the table lists it as real.name with old.name as
  // its alias. The save must find the alias line and raise its mark from 1 to 2, without adding or
  // renaming a line.
  current_group().name = "OLD.NAME";
  current_group().index = 0;
  show_new() = 1;
  ReadMarks::save(2);
  EXPECT_EQ(site.join_bytes(), "old.name 2\r\n");
}

}  // namespace
