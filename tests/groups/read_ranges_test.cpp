// Read ranges: merging, taking out, what the join mark may pass, and the
// text form of join.RNG.
#include "groups/read_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A text that fails to parse is reported but does not stop the test, which goes on with whatever
// parse left in r.
ReadRanges of(const std::string& text) {
  ReadRanges r;
  EXPECT_TRUE(ReadRanges::parse(text, r)) << text;
  return r;
}

// Ranges that touch merge as well as those that overlap: 5 plus 6 gives 5-6, while 5 plus 7 stays
// split because 6 is missing. A reversed span such as 8 to 7 adds nothing.
TEST(ReadRanges, AddAndRemoveKeepThemMerged) {
  struct Case {
    std::string before;
    char op;  // '+' add, '-' remove
    int32_t first, last;
    std::string after;
  } cases[] = {
      {"5", '+', 6, 6, "5-6"},
      {"5", '+', 3, 4, "3-5"},
      {"5,9", '+', 6, 8, "5-9"},
      {"5,9,20-30", '+', 1, 25, "1-30"},
      {"5", '+', 7, 7, "5,7"},
      {"5", '+', 8, 7, "5"},
      {"1-10", '-', 4, 6, "1-3,7-10"},
      {"1-10,12,15-20", '-', 10, 15, "1-9,16-20"},
      {"3-5", '-', 1, 2, "3-5"},
      {"2147483646", '+', 2147483647, 2147483647, "2147483646-2147483647"},
      {"1-2147483647", '-', 2147483647, 2147483647, "1-2147483646"},
  };
  for (const Case& c : cases) {
    ReadRanges r = of(c.before);
    if (c.op == '+') {
      r.add(c.first, c.last);
    } else {
      r.remove(c.first, c.last);
    }
    EXPECT_EQ(r.text(), c.after) << c.before << " " << c.op << c.first << "-" << c.last;
  }
}

TEST(ReadRanges, CoverageFromTheJoinMark) {
  ReadRanges r = of("12-20,5-9,3,22");  // any order in the file
  EXPECT_EQ(r.text(), "3,5-9,12-20,22");
  // The mark moves only while the next number is held: from 2 it takes 3 and stops, as 4 is
  // missing.
  EXPECT_EQ(r.covered_from(2), 3);
  EXPECT_EQ(r.covered_from(4), 9);
  EXPECT_EQ(r.covered_from(6), 9);
  EXPECT_EQ(r.covered_from(10), 10);
  // No int32_t lies above this mark, so looking for the next number must not overflow.
  EXPECT_EQ(r.covered_from(2147483647), 2147483647);
  EXPECT_TRUE(r.covers(13, 20));
  EXPECT_FALSE(r.covers(8, 12));
  // A span whose first exceeds its last is empty, so it counts as covered.
  EXPECT_TRUE(r.covers(30, 29));
  r.drop_through(13);
  EXPECT_EQ(r.text(), "14-20,22");
  r.drop_through(22);
  EXPECT_TRUE(r.empty());
}

TEST(ReadRanges, ParseTakesOnlyWholeSoundTexts) {
  for (const char* bad : {"", ",", "5,", ",5", "5-", "-5", "5--6", "6-5", "0", "0-3", "2147483648",
                          "99999999999999999999", "5 ", " 5", "5;6", "+5", "5-6-7", "x"}) {
    ReadRanges r;
    EXPECT_FALSE(ReadRanges::parse(bad, r)) << bad;
    // Even a sound start, as in "5,", must leave nothing behind.
    EXPECT_TRUE(r.empty()) << bad;
  }
  EXPECT_EQ(of("1-3,2-6,8,7").text(), "1-8");
  EXPECT_EQ(of("007").text(), "7");
}

}  // namespace
