// The three orders of an article page, the re-sort with the tag list and the
// newest article read.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "articles/article_line.h"
#include "articles/article_list.h"
#include "articles/sort_mode.h"
#include "frame/reader.h"
#include "support/reader_state_guard.h"

namespace {

ArticleLine make(int32_t number, const std::string& subject) {
  ArticleLine line;
  make_article_line(line, number, "someone", "   1", subject);
  return line;
}

std::vector<int32_t> order(std::vector<ArticleLine> lines, int mode, int length) {
  sort_lines(lines.data(), static_cast<int>(lines.size()), mode, length);
  std::vector<int32_t> out;
  for (const auto& l : lines) out.push_back(article_number(l));
  return out;
}

TEST(ArticleOrder, FollowSubjectGroupsByDepth) {
  std::vector<ArticleLine> lines = {make(7, "Re: Plans"), make(5, "Plans"), make(9, "re: plans"),
                                    make(8, "Re^2: Plans"), make(3, "Apples")};
  EXPECT_EQ(order(lines, kSortThread, 57), (std::vector<int32_t>{3, 5, 7, 9, 8}));
  EXPECT_EQ(order(lines, kSortTime, 57), (std::vector<int32_t>{3, 5, 7, 8, 9}));
  EXPECT_EQ(order(lines, kSortNone, 57), (std::vector<int32_t>{7, 5, 9, 8, 3}));
  EXPECT_EQ(order(lines, 7, 57), (std::vector<int32_t>{7, 5, 9, 8, 3}));
}

TEST(ArticleOrder, ReplyPrefixes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;  // sign of compare_by_thread(a, b)
  } cases[] = {
      {"Re: Re: x", "Re^2: x", -1},  // equal rest and count: article order decides
      {"RE:x", "x", 1},              // stripped without a blank, one level deeper
      {"RE^0: x", "Re: x", -1},      // ^0 counts as one level
      {"Re^10: x", "x", -1},         // not a prefix: rest 'Re^10: x' sorts before 'x'
      {"Re^3: x", "Re: Re: x", 1},   // three levels after two
  };
  for (const auto& c : cases) {
    int r = compare_by_thread(make(1, c.a), make(2, c.b), 57);
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(ArticleOrder, CompareLength) {
  ArticleLine a = make(1, "Weather today"), b = make(2, "Weathermen");
  EXPECT_EQ(compare_by_subject(a, b, 5), 0);
  EXPECT_LT(compare_by_thread(a, b, 5), 0);  // same thread: article order
  EXPECT_GT(compare_by_thread(b, a, 5), 0);
  EXPECT_NE(compare_by_subject(a, b, 57), 0);
  EXPECT_EQ(compare_by_subject(a, b, 0), 0);
  // 'Hello' ends first and comes first.
  EXPECT_LT(compare_by_thread(make(9, "Hello"), make(1, "Hello world"), 57), 0);
  EXPECT_LT(compare_by_subject(make(9, "Hello"), make(1, "Hello world"), 57), 0);
  EXPECT_LT(compare_by_time(make(99, "b"), make(100, "a")), 0);
}

TEST(ArticleOrder, ResortRebuildsTagListInDisplayOrder) {
  tptest::ReaderStateGuard state;
  ArticleList& list = article_list();
  ASSERT_TRUE(list.allocate(10));
  const char* subjects[] = {"d", "b", "e", "a", "c"};
  for (int i = 0; i < 5; ++i) list.line(i) = make(i + 1, subjects[i]);
  list.lineCount = 5;
  list.tagCount = 0;
  for (int i : {2, 0, 3}) list.toggle_tag(i);
  EXPECT_EQ(std::vector<int16_t>(list.tagList.begin(), list.tagList.begin() + 3),
            (std::vector<int16_t>{2, 0, 3}));
  list.toggle_tag(0);
  EXPECT_EQ(list.tagCount, 2);
  EXPECT_EQ(list.line(0).text[ArticleLine::kTagMark], ' ');
  EXPECT_EQ(std::vector<int16_t>(list.tagList.begin(), list.tagList.begin() + 2),
            (std::vector<int16_t>{2, 3}));

  reader().setup.sortType = kSortSubject;
  list.resort(5);
  // Subjects now a b c d e; the tagged ones were 'e' (3) and 'a' (4).
  EXPECT_EQ(article_number(list.line(0)), 4);
  EXPECT_TRUE(list.line(0).tagged());
  EXPECT_TRUE(list.line(4).tagged());
  EXPECT_EQ(list.tagCount, 2);
  EXPECT_EQ(list.tagList[0], 0);
  EXPECT_EQ(list.tagList[1], 4);
  list.release();
}

// Leaving the page hands over which of its lines are read and which not,
// from the first `count` lines only.
TEST(ArticleList, PageReadsSplitsTheLinesByTheirReadMark) {
  ArticleList& list = article_list();
  ASSERT_TRUE(list.allocate(10));
  const int32_t numbers[] = {107, 101, 103, 110};
  for (int i = 0; i < 4; ++i) list.line(i) = make(numbers[i], "x");
  list.threshold = 100;
  list.lastPlaced = 110;
  using Numbers = std::vector<int32_t>;
  EXPECT_EQ(list.page_reads(4).read, Numbers{});
  EXPECT_EQ(list.page_reads(4).unread, (Numbers{107, 101, 103, 110}));
  for (int i : {0, 2}) list.line(i).text[ArticleLine::kReadMark] = 'R';
  list.line(3).text[ArticleLine::kReadMark] = 'R';
  PageReads three = list.page_reads(3);  // past the count
  EXPECT_EQ(three.read, (Numbers{107, 103}));
  EXPECT_EQ(three.unread, Numbers{101});
  EXPECT_EQ(three.from, 100);
  EXPECT_EQ(three.to, 110);
  EXPECT_EQ(list.page_reads(4).read, (Numbers{107, 103, 110}));
  list.release();
  EXPECT_TRUE(list.page_reads(4).read.empty());
}

// The number is the line's 8-digit field, read within the line: a line that
// holds no NUL and digits beyond the field (no line the page makes, but the
// scan must not depend on that) gives its 8 digits.
TEST(ArticleList, PageReadsTakeOnlyTheNumberField) {
  ArticleList& list = article_list();
  ASSERT_TRUE(list.allocate(1));
  ASSERT_EQ(list.capacity(), 2);
  for (int i = 0; i < 2; ++i) {
    ArticleLine& l = list.line(i);
    std::memset(l.text, '7', sizeof l.text);
    std::memcpy(l.text, i == 0 ? "00000042" : "00000005", 8);
    l.text[ArticleLine::kReadMark] = 'R';
  }
  EXPECT_EQ(list.page_reads(2).read, (std::vector<int32_t>{42, 5}));
  list.release();
}

}  // namespace
