// Geometry, attributes and keys of the message box, the yes/no box and the
// two-line question.
#include <gtest/gtest.h>

#include <string>

#include "frame/confirm_box.h"
#include "frame/message_box.h"
#include "frame/two_line_question.h"
#include "platform/kit/screen.h"
#include "support/screen_capture.h"

namespace {

using tptest::capture;

// The box's rectangle is bordered and drawn in 0x70, inside and out.
void expect_box(const tptest::ScreenShot& s, int top, int left, int bottom, int right) {
  // The four corners fix the rectangle, with all coordinates inclusive.
  EXPECT_EQ(s.text(top, left, 1), "╔");
  EXPECT_EQ(s.text(top, right, 1), "╗");
  EXPECT_EQ(s.text(bottom, left, 1), "╚");
  EXPECT_EQ(s.text(bottom, right, 1), "╝");
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) EXPECT_EQ(s.attr(r, c), 0x70) << r << "," << c;
  }
  // The cells beside the top border must still have attribute 7, which shows that the box isn't
  // wider than expected. The checks on both sides are left out where the box touches the screen
  // edge, as there is no cell to look at.
  if (left > 0) {
    EXPECT_EQ(s.attr(top, left - 1), 7);
  }
  if (right < 79) {
    EXPECT_EQ(s.attr(top, right + 1), 7);
  }
}

// The inside is as wide as the text but at least 20 columns, and the text is centred in it. ABCDE
// has 20 columns from 31 on, so it starts at 31 + (20 - 5) / 2 = 38. With 21 characters the box
// grows by one column to the left.
TEST(MessageBox, GeometryAndTextPlaces) {
  struct Case {
    std::string text;
    int left, right, textCol;
  };
  const Case cases[] = {
      {"ABCDE", 30, 51, 38},
      {"!!! NO NEWS ARE GOOD NEWS !!!", 25, 55, 26},
      {std::string(20, 'x'), 30, 51, 31},
      {std::string(21, 'x'), 29, 51, 30},
  };
  for (const Case& k : cases) {
    kit::clear_screen(7);
    // Row 11 lies under the box and is filled with dots, so the last comparison can tell a
    // restored row from a cleared one.
    kit::put_text(11, 0, std::string(80, '.'), 7);
    std::string before = kit::row_text(11);
    auto shots = capture("<F1>", [&] { MessageBox::show(k.text); });
    ASSERT_EQ(shots.size(), 1u) << k.text;  // any key ends it, F1 too
    expect_box(shots[0], 10, k.left, 13, k.right);
    EXPECT_EQ(shots[0].text(11, k.textCol, static_cast<int>(k.text.size())), k.text);
    EXPECT_EQ(shots[0].text(12, 33, 15), " PRESS ANY KEY ");
    EXPECT_EQ(kit::row_text(11), before) << "the screen under the box comes back";
  }
}

// The box stops at columns 1 and 79, which leaves 77 columns inside; of the 100 characters the
// first 77 are shown.
TEST(MessageBox, OverlongTextStaysOnTheScreen) {
  std::string text(100, 'L');
  auto shots = capture("x", [&] { MessageBox::show(text); });
  ASSERT_EQ(shots.size(), 1u);
  expect_box(shots[0], 10, 1, 13, 79);
  EXPECT_EQ(shots[0].text(11, 2, 77), std::string(77, 'L'));
}

// The number of screens equals the number of keys read, so keysRead proves that other keys are
// passed over: in the first row Enter, Esc, Up and j are ignored and y, the fifth key, answers.
TEST(ConfirmBox, OnlyYesOrNoEndsIt) {
  struct Case {
    std::string keys;
    int answer;
    std::size_t keysRead;
  };
  const Case cases[] = {{"<Enter><Esc><Up>jy", 1, 5}, {"Y", 1, 1}, {"<F2>n", 0, 2}, {"N", 0, 1}};
  for (const Case& k : cases) {
    kit::put_text(0, 0, "old screen", 7);
    // Neither answer is -1, so a call that returned nothing useful can't pass for a no.
    int answer = -1;
    auto shots = capture(k.keys, [&] { answer = ask_send(); });
    EXPECT_EQ(answer, k.answer) << k.keys;
    ASSERT_EQ(shots.size(), k.keysRead) << k.keys;
    const tptest::ScreenShot& s = shots.back();
    expect_box(s, 11, 24, 13, 57);
    EXPECT_EQ(s.text(12, 25, 31), " Sent mail / post news (Y/N) ? ");
    EXPECT_EQ(s.text(0), std::string(80, ' ')) << "the screen is cleared first";
    // Unlike the message box, this one doesn't bring back what stood there before: row 0 is still
    // blank after the answer.
    EXPECT_EQ(kit::row_text(0), std::string(80, ' '));
  }
}

// Five characters in 20 columns starting at 31 leave 15 free, seven of them in front, so the text
// starts at column 38.
TEST(ConfirmBox, ShortQuestionIsCentredInTwentyColumns) {
  auto shots = capture("y", [] { ConfirmBox::ask("Quit?"); });
  ASSERT_EQ(shots.size(), 1u);
  expect_box(shots[0], 11, 30, 13, 51);
  EXPECT_EQ(shots[0].text(12, 38, 5), "Quit?");
}

TEST(TwoLineQuestion, GroupLineOverTheQuestion) {
  const std::string question = " Do realy want to kill the group (Y/N) ? ";  // 41 characters
  struct Case {
    std::string line;
    int left, right;
  };
  const Case cases[] = {
      {"Group: comp.lang.c", 19, 62},              // the question decides: 42 wide
      {"Group: " + std::string(50, 'g'), 11, 70},  // the longer group line: 58
  };
  for (const Case& k : cases) {
    int answer = -1;
    // The x is ignored and N answers, which makes two screens; the first already shows the
    // finished box.
    auto shots = capture("xN", [&] { answer = ask_two_line(k.line, question); });
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(shots.size(), 2u);
    const tptest::ScreenShot& s = shots[0];
    expect_box(s, 11, k.left, 14, k.right);
    // Both lines are centred separately in the same inside width. In the first row it is 62 - 19 -
    // 1 = 42, so the 18 characters of the group line start at 20 + 12 = 32 and the question at 20.
    int width = k.right - k.left - 1;
    int lineLen = static_cast<int>(k.line.size());
    EXPECT_EQ(s.text(12, k.left + 1 + (width - lineLen) / 2, lineLen), k.line);
    EXPECT_EQ(s.text(13, k.left + 1 + (width - 41) / 2, 41), question);
  }
  auto shots = capture("y", [] { EXPECT_EQ(ask_two_line("Group: a", "?"), 1); });
  ASSERT_EQ(shots.size(), 1u);
  expect_box(shots[0], 11, 20, 14, 60);  // at least 39 wide
}

}  // namespace
