// Saving the read marks of the current group: the join mark as far as every
// article above it is read, the articles read beyond it in join.RNG.
#include "groups/read_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/current_group.h"
#include "groups/group_list.h"
#include "groups/join_file.h"
#include "support/groups_site.h"
#include "support/reader_state_guard.h"

namespace {

using tptest::group_spec;
using tptest::GroupsSite;

// A page that examined every article from above `from` up to `to` and
// shows them all, `read` of them marked read.
PageReads page_of(int32_t from, int32_t to, const std::vector<int32_t>& read) {
  PageReads page;
  page.from = from;
  page.to = to;
  for (int32_t n = from + 1; n <= to; ++n) {
    bool isRead = std::find(read.begin(), read.end(), n) != read.end();
    (isRead ? page.read : page.unread).push_back(n);
  }
  return page;
}

std::vector<int32_t> span(int32_t first, int32_t last) {
  std::vector<int32_t> out;
  for (int32_t n = first; n <= last; ++n) out.push_back(n);
  return out;
}

std::string rng_path(const GroupsSite& site) {
  return site.root + "/user/join.RNG";
}

std::string rng_bytes(const GroupsSite& site) {
  return std::filesystem::exists(rng_path(site)) ? tptest::read_file(rng_path(site)) : "(none)";
}

// The site with rec.x (mark 100) and other.y joined, rec.x current.
struct MarksSite : GroupsSite {
  MarksSite(const std::string& tag, long high) : GroupsSite(tag) {
    open_table({group_spec("rec.x", high), group_spec("other.y", 9)});
    write_join("rec.x 100\r\nother.y 5\r\n");
    GroupList& list = group_list();
    EXPECT_TRUE(list.allocate(5));
    list.set_entry(0, "REC.X");
    list.count = 1;
    current_group().name = "REC.X";
    current_group().index = 0;
  }
};

// Articles 101 to 110 on the page. The join mark stops below the first
// article left unread; what was read above it goes to join.RNG. (Before
// this, the newest article read became the mark: 103 and 107 read gave 107.)
TEST(ReadMarksTest, JoinMarkStopsBelowTheFirstUnreadArticle) {
  struct Case {
    int16_t showNew;
    long high;
    std::vector<int32_t> read;
    std::string joinAfter;
    std::string rngAfter;
    std::string entryAfter;
  };
  const std::string before = "rec.x 100\r\nother.y 5\r\n";
  const std::vector<Case> cases = {
      {1, 110, {103, 107}, before, "rec.x 103,107\r\n", "rec.x"},
      {1, 107, {103, 107}, before, "rec.x 103,107\r\n", "rec.x"},
      {1, 110, {}, before, "(none)", "rec.x"},
      {0, 110, {103, 107}, before, "(none)", "REC.X"},
      {1, 110, span(101, 110), "rec.x 110\r\nother.y 5\r\n", "(none)", "REC.X"},
      {1, 112, span(101, 110), "rec.x 110\r\nother.y 5\r\n", "(none)", "rec.x"},
      {1,
       110,
       {101, 102, 103, 105, 106, 110},
       "rec.x 103\r\nother.y 5\r\n",
       "rec.x 105-106,110\r\n",
       "rec.x"},
  };
  tptest::ReaderStateGuard state;
  for (const Case& c : cases) {
    MarksSite site("marks", c.high);
    show_new() = c.showNew;
    ReadMarks::save(page_of(100, 110, c.read));
    EXPECT_EQ(site.join_bytes(), c.joinAfter) << c.high;
    EXPECT_EQ(rng_bytes(site), c.rngAfter) << c.high;
    EXPECT_EQ(group_list().entry(0), c.entryAfter) << c.high;
    EXPECT_FALSE(site.has_join_new());
  }
}

// A group the table no longer holds (a sync dropped it while it was open)
// ends nothing: its marks stay as they are, the session goes on.
TEST(ReadMarksTest, AGroupThatLeftTheTableKeepsItsMarks) {
  tptest::ReaderStateGuard state;
  MarksSite site("marks_gone", 110);
  ASSERT_NO_FATAL_FAILURE(site.open_table({group_spec("other.y", 9)}));
  show_new() = 1;
  ReadMarks::save(page_of(100, 110, span(101, 110)));
  EXPECT_EQ(site.join_bytes(), "rec.x 100\r\nother.y 5\r\n");
  EXPECT_EQ(rng_bytes(site), "(none)");
  EXPECT_FALSE(site.has_join_new());
}

// Ranges kept from before meet this page's marks: U on an article read
// before takes it out, the mark passes what the page closes, other groups'
// lines stay, and numbers that name no article go with the next one above.
TEST(ReadMarksTest, PageMarksMeetTheRangesReadBefore) {
  struct Case {
    const char* name;
    std::string rngBefore;
    PageReads page;
    std::string joinMark;
    std::string rngAfter;
  };
  PageReads gaps;  // 101, 104 and 109 exist; 104 and 109 read
  gaps.from = 100;
  gaps.to = 109;
  gaps.unread = {101};
  gaps.read = {104, 109};
  PageReads filtered = gaps;  // 101 left out by the filter, read before
  filtered.unread.clear();
  filtered.hidden = {101};
  const Case cases[] = {
      {"the page closes the gap", "rec.x 104-108\r\nother.y 7\r\n",
       page_of(100, 103, span(101, 103)), "108", "other.y 7\r\n"},
      {"U takes an article out", "rec.x 103-105\r\n", page_of(100, 105, {103, 105}), "100",
       "rec.x 103,105\r\n"},
      {"C leaves only what is off the page", "rec.x 102,120-130\r\n", page_of(100, 110, {}), "100",
       "rec.x 120-130\r\n"},
      {"gaps go with the article above", "(none)", gaps, "100", "rec.x 102-109\r\n"},
      {"filtered out, still read", "rec.x 101\r\n", filtered, "109", "(none)"},
  };
  tptest::ReaderStateGuard state;
  for (const Case& c : cases) {
    MarksSite site("marks_ranges", 130);
    if (c.rngBefore != "(none)")
      tptest::write_file(rng_path(site), c.rngBefore);
    show_new() = 1;
    ReadMarks::save(c.page);
    EXPECT_EQ(site.join_bytes(), "rec.x " + c.joinMark + "\r\nother.y 5\r\n") << c.name;
    EXPECT_EQ(rng_bytes(site), c.rngAfter) << c.name;
  }
}

// A damaged join.RNG is read for what is sound in it and written sound
// again; nothing else breaks.
TEST(ReadMarksTest, DamagedRangesFileIsWrittenSound) {
  const std::string kept = "rec.x 105\r\n";
  const std::vector<std::string> damaged = {
      "rec.x\r\n",
      "rec.x \r\n",
      "rec.x 0\r\n",
      "rec.x 9-5\r\n",
      "rec.x 5-\r\n",
      "rec.x 1,,2\r\n",
      "rec.x 3000000000\r\n",
      "rec.x -4\r\n",
      "rec.x 4 x\r\n",
      " 104\r\n",
      "# rec.x 104\r\n",
      std::string("rec.x 10\0"
                  "4\r\n",
                  12),
      "r\x01x 104\r\n",
      "rec.x 1-2147483647,\r\n",
      std::string(70000, '9') + "\r\n",
  };
  tptest::ReaderStateGuard state;
  for (const std::string& bad : damaged) {
    MarksSite site("marks_damaged", 110);
    tptest::write_file(rng_path(site), bad + kept);
    show_new() = 1;
    // 101 to 103 read: the mark reaches 104 only if a damaged line gave it.
    ReadMarks::save(page_of(100, 103, span(101, 103)));
    EXPECT_EQ(site.join_bytes(), "rec.x 103\r\nother.y 5\r\n") << bad;
    EXPECT_EQ(rng_bytes(site), kept) << bad;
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
  current_group().name = "OLD.NAME";
  current_group().index = 0;
  show_new() = 1;
  ReadMarks::save(page_of(1, 3, {3}));
  EXPECT_EQ(site.join_bytes(), "old.name 1\r\n");
  EXPECT_EQ(rng_bytes(site), "old.name 3\r\n");
  ReadMarks::save(page_of(1, 3, {2, 3}));
  EXPECT_EQ(site.join_bytes(), "old.name 3\r\n");
  EXPECT_EQ(rng_bytes(site), "(none)");
}

// A group that leaves the join file takes its ranges along, and one joined
// anew starts without any; a removed group's marks are not saved again.
TEST(ReadMarksTest, RemovedOrNewlyJoinedGroupHasNoRanges) {
  tptest::ReaderStateGuard state;
  MarksSite site("marks_drop", 110);
  tptest::write_file(rng_path(site), "rec.x 104\r\nother.y 7\r\nnew.z 3\r\n");
  ASSERT_EQ(JoinFile::rewrite("REC.X", JoinFile::Action::Drop), 0);
  EXPECT_EQ(rng_bytes(site), "new.z 3\r\nother.y 7\r\n");
  ASSERT_EQ(JoinFile::append("NEW.Z"), 0);
  EXPECT_EQ(rng_bytes(site), "other.y 7\r\n");
  EXPECT_EQ(site.join_bytes(), "other.y 5\r\nnew.z 0\r\n");
  show_new() = 1;
  ReadMarks::save(page_of(100, 110, {105}));
  EXPECT_EQ(site.join_bytes(), "other.y 5\r\nnew.z 0\r\n");
  EXPECT_EQ(rng_bytes(site), "other.y 7\r\n");
}

}  // namespace
