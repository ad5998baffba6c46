// The screen model's text forms: CP437 glyphs, console output at the cursor,
// and the screen-log blocks that tests read back.
#include "platform/terminal/screen_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/kit/cp437.h"
#include "platform/terminal/key_script.h"
#include "platform/terminal/terminal.h"
#include "support/kit_keys.h"
#include "support/run_reader.h"

using tptest::cells;

namespace {

// Checks three ways in and out of the cell model: the glyph table in both directions, a screen
// formatted as log text and parsed back, and console output that moves the model's cursor. The
// first two need no running screen. The last works on the shared model and has to load keys, start
// the screen and stop it again.
TEST(Cp437, GlyphsAreDistinctAndRoundTrip) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shows as a space, the same as byte 32, and would fail the
  // distinctness check.
  for (int b = 1; b < 256; ++b) {
    char32_t cp = kit::cp437_to_unicode(static_cast<unsigned char>(b));
    EXPECT_TRUE(seen.insert(cp).second) << b;
    // The way back is checked from 32 up; below that only distinct glyphs are asked for.
    if (b >= 32) {
      EXPECT_EQ(kit::unicode_to_cp437(cp), b) << b;
    }
  }
  EXPECT_EQ(kit::cp437_to_unicode(0), U' ');
  EXPECT_EQ(kit::cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(kit::cp437_to_unicode(0xCD), U'\u2550');
  EXPECT_EQ(kit::cp437_to_unicode(0xBA), U'\u2551');
  EXPECT_EQ(kit::cp437_to_unicode(0x81), U'\u00FC');
  EXPECT_EQ(kit::cp437_to_unicode(10), U'\u25D9');
}

TEST(ScreenLog, BlockParsesBackWithTextCursorAndAttributes) {
  kit::ScreenModel m;
  const char* text = "\xC9\xCD\xBB ok \x81";
  for (int i = 0; text[i]; ++i) m.cells[3][10 + i] = {static_cast<unsigned char>(text[i]), 0x70};
  m.cells[24][79] = {'Z', 0x1F};
  // A zero byte has to come back as a space, or the row would lose a column.
  m.cells[0][0] = {0, 7};
  m.cursorRow = 24;
  // One past the last column: the log must keep this position as it is, not clamp it to 79.
  m.cursorCol = 80;
  std::string block = kit::format_screen_block("--- key 1 ---", m, true) +
                      kit::format_screen_block("--- exit 3 ---", m, false);
  auto shots = tptest::parse_screen_log(block);
  ASSERT_EQ(shots.size(), 2u);
  const auto& s = shots[0];
  EXPECT_EQ(s.header, "--- key 1 ---");
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorCol, 80);
  ASSERT_EQ(s.rows.size(), 25u);
  // The length counts glyphs, not UTF-8 bytes; row 3 holds several that take more than one byte.
  for (const auto& row : s.rows) EXPECT_EQ(row.size(), 80u);
  EXPECT_EQ(s.text(3, 10, 8), "\u2554\u2550\u2557 ok \u00FC");
  EXPECT_EQ(s.text(24, 79), "Z");
  EXPECT_EQ(s.text(0, 0, 1), " ");
  EXPECT_EQ(s.attr(3, 10), 0x70);
  EXPECT_EQ(s.attr(24, 79), 0x1F);
  EXPECT_EQ(s.attr(0, 0), 7);
  EXPECT_EQ(shots[1].header, "--- exit 3 ---");
  // The second block was formatted without attributes, so the parser must find none and not borrow
  // those of the first.
  EXPECT_TRUE(shots[1].attrs.empty());
  // The exact layout: header, cursor line, rows, attribute rows.
  std::string first = kit::format_screen_block("--- key 1 ---", m, true);
  // 13 characters of header, a line break and 11 of the cursor line make 25, which cuts the column
  // 80 after its first digit.
  EXPECT_EQ(first.substr(0, 25), "--- key 1 ---\ncursor 24 8");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2 + 25 + 25);
}

TEST(ConsoleWrite, TtySemanticsOnTheModelOnceTheScreenIsUp) {
  kit::set_script_keys({});
  std::string err;
  ASSERT_EQ(kit::start_screen(err), 0) << err;  // headless: keys are loaded
  kit::clear_screen();
  kit::set_cursor(2, 5);
  // The line feed also returns to column 0, so cd lands at the start of row 3. After the carriage
  // return X replaces c, the tab passes over d without erasing it and stops at column 8, and Y
  // leaves the cursor at 9.
  kit::console_write("ab\ncd\rX\tY");
  EXPECT_EQ(cells(2, 5, 2), "ab");
  EXPECT_EQ(cells(3, 0, 9), "Xd      Y");
  EXPECT_EQ(kit::screen().cursorRow, 3);
  EXPECT_EQ(kit::screen().cursorCol, 9);
  // A full last row does not scroll until more text comes.
  kit::put_text(0, 0, "first row", 7);
  kit::set_cursor(24, 0);
  kit::console_write(std::string(80, '='));
  EXPECT_EQ(cells(0, 0, 9), "first row");
  EXPECT_EQ(cells(24, 0, 80), std::string(80, '='));
  // The full row and the line feed together scroll once, not twice: the signs move to row 23 and
  // the text starts on row 24.
  kit::console_write("\nnext");
  EXPECT_EQ(cells(23, 0, 80), std::string(80, '='));
  EXPECT_EQ(cells(24, 0, 5), "next ");
  EXPECT_EQ(cells(0, 0, 9), std::string(9, ' '));
  kit::stop_screen();
}

}  // namespace
