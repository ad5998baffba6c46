// The ANSI-BBS backend's output played into a terminal emulator: every byte
// and colour lands in its cell, no cell byte moves the screen, and a second
// draw sends only what changed.
#include "platform/terminal/ansi_screen_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/cp437.h"
#include "support/pyte_screen.h"

namespace {

std::string hex(int a) {
  static const char kHex[] = "0123456789abcdef";
  return {kHex[(a >> 4) & 15], kHex[a & 15]};
}

// What the emulator must show for the model. It knows no blink, and draws
// nothing for the control bytes that go out as themselves: those cells keep
// the erased blank.
void expect_shown(const tptest::PyteScreen& shown, const kit::ScreenModel& model) {
  ASSERT_EQ(shown.rows.size(), 25u);
  for (int r = 0; r < kit::kRows; ++r) {
    std::string text, attrs;
    for (int c = 0; c < kit::kCols; ++c) {
      const kit::Cell& cell = model.cells[r][c];
      bool drawn = !kit::ansi_glyph_control(cell.ch);
      kit::append_utf8(text, drawn ? kit::cp437_to_unicode(kit::ansi_cell_byte(cell.ch)) : ' ');
      attrs += hex(drawn ? cell.attr & 0x7F : 7);
    }
    EXPECT_EQ(shown.rows[r], text) << "row " << r;
    EXPECT_EQ(shown.attrs[r], attrs) << "row " << r;
  }
}

TEST(AnsiScreenWriter, EveryByteAndColourLandsInItsCell) {
  TPTEST_REQUIRE_PYTE();
  kit::ScreenModel model;
  for (int r = 0; r < kit::kRows; ++r) {
    for (int c = 0; c < kit::kCols; ++c) {
      int i = r * kit::kCols + c;
      model.cells[r][c] = {static_cast<unsigned char>(i & 0xFF),
                           static_cast<unsigned char>((i * 7 + i / 256) & 0xFF)};
    }
  }
  model.cursorRow = 24;
  model.cursorCol = 80;  // parked
  kit::AnsiShown shown;
  std::string out;
  kit::ansi_render(shown, model, out);
  auto screens = tptest::pyte_screens(out, {out.size()});
  ASSERT_EQ(screens.size(), 1u);
  expect_shown(screens[0], model);
  EXPECT_EQ(screens[0].cursor, "cursor hidden");

  // The bytes terminals act on never go out, nor 255 (telnet's escape).
  for (unsigned char acted : {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 24, 26, 255}) {
    for (int ch = 0; ch < 256; ++ch) {
      EXPECT_NE(kit::ansi_cell_byte(static_cast<unsigned char>(ch)), acted) << ch;
    }
  }
}

TEST(AnsiScreenWriter, ColoursFollowTheDosAttribute) {
  struct Case {
    unsigned char attr;
    std::string sgr;
  } cases[] = {
      {0x07, "\033[0;37;40m"},     {0x1E, "\033[0;1;33;44m"}, {0x70, "\033[0;30;47m"},
      {0xCF, "\033[0;1;5;37;41m"}, {0x25, "\033[0;35;42m"},   {0x03, "\033[0;36;40m"},
  };
  for (const Case& c : cases) {
    kit::ScreenModel model;
    model.cells[3][4] = {'Y', static_cast<unsigned char>(c.attr ^ 0x11)};
    model.cells[3][5] = {'X', c.attr};
    kit::AnsiShown shown;
    std::string first;
    kit::ansi_render(shown, model, first);
    EXPECT_NE(first.find(c.sgr + "X"), std::string::npos) << hex(c.attr);
  }
}

TEST(AnsiScreenWriter, SecondDrawSendsOnlyTheChange) {
  TPTEST_REQUIRE_PYTE();
  kit::ScreenModel model;
  for (int r = 0; r < kit::kRows; ++r) {
    for (int c = 0; c < kit::kCols; ++c)
      model.cells[r][c] = {static_cast<unsigned char>('a' + (r + c) % 26), 0x1F};
  }
  kit::AnsiShown shown;
  std::string out;
  kit::ansi_render(shown, model, out);
  size_t first = out.size();

  // A word in the middle, the bottom right cell, a row that becomes blank,
  // and the cursor placed.
  for (int c = 10; c < 14; ++c) model.cells[12][c] = {'Z', 0x4E};
  model.cells[24][79] = {0xC9, 0x70};
  for (int c = 0; c < kit::kCols; ++c) model.cells[5][c] = {' ', 0x07};
  model.cursorRow = 12;
  model.cursorCol = 11;
  std::string second;
  kit::ansi_render(shown, model, second);
  EXPECT_LT(second.size(), first / 20) << second;
  out += second;

  // Nothing new to send, apart from where the cursor is.
  std::string third;
  kit::ansi_render(shown, model, third);
  EXPECT_EQ(third, "");

  auto screens = tptest::pyte_screens(out, {first, out.size()});
  ASSERT_EQ(screens.size(), 2u);
  expect_shown(screens[1], model);
  EXPECT_EQ(screens[1].cursor, "cursor 12 11");
}

}  // namespace
