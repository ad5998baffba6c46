// Window geometry, borders, titles, clipping and save/restore on the model.
#include "platform/kit/window.h"

#include <gtest/gtest.h>

#include "support/kit_keys.h"

using tptest::attr_at;
using tptest::cells;

namespace {

// Draws windows on the shared 80 by 25 cell model and reads the cells back. Each test starts with
// a reset, because the screen and the current window outlive a single test. The corners given to a
// window are absolute and inclusive. Ordinary writes count from the first cell inside the border,
// frame writes from the border's own corner.
const std::string kTop = std::string(1, '\xC9') + std::string(20, '\xCD') + "\xBB";

TEST(Window, BoxOfMessageShape) {
  tptest::reset();
  kit::Window w(10, 30, 13, 51);
  w.set_text_attr(0x70);
  w.set_border(kit::kDoubleBorder, 0x70);
  w.show();
  EXPECT_EQ(w.inner_width(), 20);
  EXPECT_EQ(w.inner_height(), 2);
  EXPECT_EQ(cells(10, 30, 22), kTop);
  EXPECT_EQ(cells(13, 30, 22), std::string(1, '\xC8') + std::string(20, '\xCD') + "\xBC");
  EXPECT_EQ(cells(11, 30, 1), "\xBA");
  EXPECT_EQ(cells(12, 51, 1), "\xBA");
  // With 20 cells inside starting at column 31, the 5 of HELLO leave 15, so it starts 7 in, at 38.
  // The 15-character line starts 2 in, at 33; an odd leftover goes to the right.
  w.write_centered(0, "HELLO");
  w.write_centered(1, " PRESS ANY KEY ");
  EXPECT_EQ(cells(11, 38, 5), "HELLO");
  EXPECT_EQ(cells(12, 33, 15), " PRESS ANY KEY ");
  for (int r = 10; r <= 13; ++r) {
    for (int c = 30; c <= 51; ++c) EXPECT_EQ(attr_at(r, c), 0x70) << r << "," << c;
  }
  // The cells right beside the box keep the attribute 7 from the reset, so a window draws nothing
  // outside its corners.
  EXPECT_EQ(attr_at(11, 29), 7);
  EXPECT_EQ(attr_at(11, 52), 7);
}

TEST(Window, HideRestoresWhatWasUnderneathAndCurrentFallsBack) {
  tptest::reset();
  // The marked row runs under both windows, with an attribute of its own, so restoring is checked
  // for text and colour alike.
  kit::put_text(5, 0, std::string(80, 'x'), 0x1E);
  {
    kit::Window outer(3, 10, 8, 40);
    outer.show();
    EXPECT_EQ(kit::Window::current(), &outer);
    kit::Window inner(4, 20, 6, 60);
    inner.show();
    inner.write(0, 0, "inner");
    EXPECT_EQ(kit::Window::current(), &inner);
    inner.show();  // drawn again while shown: must not save itself
    inner.hide();
    EXPECT_EQ(kit::Window::current(), &outer);
    // Columns 41 to 60 lie right of the outer window, so only the inner one had covered them.
    EXPECT_EQ(cells(5, 41, 20), std::string(20, 'x'));
    EXPECT_EQ(attr_at(5, 50), 0x1E);
  }  // outer hides as it goes
  EXPECT_EQ(cells(5, 0, 80), std::string(80, 'x'));
  EXPECT_EQ(kit::Window::current(), &kit::base_window());
}

TEST(Window, TitleAndFrameTextsAreCentredOverTheBorder) {
  tptest::reset();
  kit::Window w(6, 13, 19, 67);  // 55 wide
  w.set_title(" SORT ", 15);
  w.show();
  // The 6-character title in 55 cells starts 24 in, at column 37.
  EXPECT_EQ(cells(6, 13 + (55 - 6) / 2, 6), " SORT ");
  EXPECT_EQ(attr_at(6, 13 + (55 - 6) / 2), 15);
  EXPECT_EQ(cells(6, 13, 1), "\xC9");
  w.write_frame_centered(0, " Enter the filter keywords ", 7);
  EXPECT_EQ(cells(6, 13 + (55 - 27) / 2, 27), " Enter the filter keywords ");
  // Row 2 and column 1 from the corner at 6, 13 give cell 8, 14.
  w.write_frame(2, 1, "Filter 1: ", 7);
  EXPECT_EQ(cells(8, 14, 10), "Filter 1: ");
  // A title wider than the window stays between the corners.
  kit::Window narrow(0, 0, 2, 5);
  narrow.set_title("ABCDEFGH", 15);
  narrow.show();
  EXPECT_EQ(cells(0, 0, 6),
            "\xC9"
            "ABCD\xBB");
}

TEST(Window, TextIsClippedToTheInside) {
  tptest::reset();
  kit::Window w(2, 2, 5, 9);  // inside 6 x 2
  w.show();
  // These three cells are overwritten by the centred text below, which fills the whole row.
  w.write(0, 3, "abcdefgh");
  // A negative column cuts from the left: x and y fall outside and z lands in the first inside
  // cell.
  w.write(1, -2, "xyz");
  // Inside rows are 0 and 1, so row 2 would hit the bottom border, which must stay whole.
  w.write(2, 0, "below");
  w.write_centered(0, "much too long for it");
  EXPECT_EQ(cells(3, 2, 8),
            "\xBA"
            "much t\xBA");
  EXPECT_EQ(cells(4, 2, 8), "\xBAz     \xBA");
  EXPECT_EQ(cells(5, 2, 8), "\xC8" + std::string(6, '\xCD') + "\xBC");
  w.set_cursor(1, 2);
  EXPECT_EQ(kit::screen().cursorRow, 4);
  EXPECT_EQ(kit::screen().cursorCol, 5);
}

TEST(Window, OffScreenPartsAreSafe) {
  tptest::reset();
  kit::put_text(24, 70, "keepme", 7);
  {
    // The window runs past row 24 and column 79, and its left part covers the marked text, which
    // must be back once it goes.
    kit::Window w(20, 70, 30, 90);
    w.show();
    w.write(0, 0, std::string(40, 'q'));
  }
  EXPECT_EQ(cells(24, 70, 6), "keepme");
}

TEST(Window, BaseWindowIsTheWholeScreen) {
  tptest::reset();
  kit::Window& base = kit::base_window();
  EXPECT_EQ(base.inner_width(), 80);
  EXPECT_EQ(base.inner_height(), 25);
  base.write(0, 0, "top left");
  // Without a border, column 75 leaves five cells, so the last two characters are cut instead of
  // wrapping.
  base.write(24, 75, "corner!");
  EXPECT_EQ(cells(0, 0, 8), "top left");
  EXPECT_EQ(cells(24, 75, 5), "corne");
}

}  // namespace
