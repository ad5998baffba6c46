// The warning text before posting: 21 pieces on the first page, 20 on each
// later one, a key after each page; an unreadable file is only reported.
#include "posting/warning_file.h"

#include <gtest/gtest.h>

#include "posting_fixture.h"

namespace {

class WarningFileTest : public postingtest::PostingTest {
 protected:
  // The screens shown before each key while the file is shown.
  std::vector<tptest::ScreenShot> show(const std::string& warn, int keys = 5) {
    PostingGroup record;
    record.warn = warn + "   ";  // the table pads the field
    return postingtest::run_with_keys(std::string(static_cast<std::size_t>(keys), ' '),
                                      [&] { show_warning_file(record); });
  }
  static std::string lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
};

TEST_F(WarningFileTest, PagesOf21Then20) {
  const struct {
    int lines;
    std::size_t waits;
  } cases[] = {{0, 0}, {1, 1}, {21, 1}, {22, 2}, {41, 2}, {42, 3}};
  for (const auto& c : cases) {
    t.file("news/warn.txt", lines(c.lines));
    auto shots = show("warn.txt");
    ASSERT_EQ(shots.size(), c.waits) << c.lines;
    if (c.waits == 0)
      continue;
    EXPECT_EQ(shots[0].text(1, 2, 7), "line 1 ");
    EXPECT_NE(shots[0].text(23, 0).find("PRESS ANY KEY TO CONTINUE"), std::string::npos);
    if (c.lines >= 21) {
      EXPECT_EQ(shots[0].text(21, 2, 8), "line 21 ");
    }
    if (c.waits > 1) {
      // Later pages start on the window's second line.
      EXPECT_EQ(shots[1].text(1, 2, 1), " ");
      EXPECT_EQ(shots[1].text(2, 2, 8), "line 22 ");
    }
  }
}

TEST_F(WarningFileTest, LongLinesAndBinaryBytesArePieces) {
  std::string binary =
      std::string(80, 'x') + "\r\n" + std::string("a\0b\tc", 5) + "\x1a" + "hidden";
  t.file("news/warn.bin", binary);
  auto shots = show("warn.bin");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].text(1, 2, 76), std::string(75, 'x') + " ");
  EXPECT_EQ(shots[0].text(2, 2, 6), "xxxxx ");
  EXPECT_FALSE(shots[0].contains("hidden"));
}

TEST_F(WarningFileTest, MissingOrDirectoryIsReported) {
  t.dir("news/warn.dir");
  for (const char* name : {"missing.txt", "warn.dir"}) {
    auto shots = show(name);
    ASSERT_EQ(shots.size(), 1u) << name;
    EXPECT_TRUE(shots[0].contains("!!! CAN'T READ WARNING FILE !!!")) << name;
  }
  EXPECT_TRUE(show("").empty());
}

}  // namespace
