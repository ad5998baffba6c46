// Saving the read mark of the current group from the marks of a page.
#include "groups/read_marks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "articles/article_list.h"
#include "groups/current_group.h"
#include "groups/group_list.h"
#include "groups_test_site.h"

namespace {

using groupstest::group;
using groupstest::TestSite;

// Page lines for articles first..last, those in `read` marked "R".
int fill_page(int first, int last, const std::vector<int>& read) {
  ArticleList& list = article_list();
  EXPECT_TRUE(list.allocate(20));
  int n = 0;
  for (int number = first; number <= last; ++number, ++n) {
    ArticleLine& line = list.line(n);
    std::memset(line.text, ' ', ArticleLine::kSize - 1);
    line.text[ArticleLine::kSize - 1] = '\0';
    char head[16];
    std::snprintf(head, sizeof head, "%08d.", number);
    std::memcpy(line.text, head, 9);
    for (int r : read) {
      if (r == number)
        line.text[ArticleLine::kReadMark] = 'R';
    }
  }
  return n;
}

TEST(ReadMarksTest, SavesTheNewestReadArticle) {
  struct Case {
    int16_t showNew;
    long high;
    std::vector<int> read;
    std::string joinAfter;
    std::string entryAfter;
  };
  const std::string before = "rec.x 100\r\nother.y 5\r\n";
  const std::vector<Case> cases = {
      {1, 110, {103, 107}, "rec.x 107\r\nother.y 5\r\n", "rec.x"},
      {1, 107, {103, 107}, "rec.x 107\r\nother.y 5\r\n", "REC.X"},
      {1, 110, {}, before, "rec.x"},
      {0, 110, {103, 107}, before, "REC.X"},
  };
  for (const Case& c : cases) {
    TestSite site("marks");
    ASSERT_NO_FATAL_FAILURE(site.open_table({group("rec.x", c.high), group("other.y", 9)}));
    site.write_join(before);
    GroupList& list = group_list();
    ASSERT_TRUE(list.allocate(5));
    list.set_entry(0, "REC.X");
    list.count = 1;
    current_group().name = "REC.X";
    current_group().index = 0;
    show_new() = c.showNew;
    ReadMarks::save(fill_page(101, 110, c.read));
    EXPECT_EQ(site.join_bytes(), c.joinAfter) << c.high;
    EXPECT_EQ(list.entry(0), c.entryAfter) << c.high;
  }
  show_new() = 1;
}

TEST(ReadMarksTest, GroupJoinedUnderItsAliasKeepsTheAliasLine) {
  TestSite site("marks_alias");
  ASSERT_NO_FATAL_FAILURE(site.open_table({group("real.name", 50, "old.name")}));
  site.write_join("old.name 1\r\n");
  GroupList& list = group_list();
  ASSERT_TRUE(list.allocate(5));
  list.set_entry(0, "OLD.NAME");
  list.count = 1;
  current_group().name = "OLD.NAME";
  current_group().index = 0;
  show_new() = 1;
  ReadMarks::save(fill_page(1, 3, {2}));
  EXPECT_EQ(site.join_bytes(), "old.name 2\r\n");
}

}  // namespace
