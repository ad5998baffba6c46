// Entry forms: every editing key, every ending key, the pictures, and how a
// field shows on the window.
#include "platform/kit/entry_form.h"

#include <gtest/gtest.h>

#include "platform/kit/keys.h"
#include "support/kit_keys.h"

using tptest::attr_at;
using tptest::cells;
using tptest::typed;

namespace {

// Joins key lists, so that a case can mix named keys with typed text. The first list is taken by
// value and serves as the result.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct FormRun {
  int key;
  std::string text;
};

// Runs a form with a single field over the queued keys. The field points at start, the function's
// own copy, which read_form edits in place, so the text returned is what the form left there. The
// keys must include one that ends the form.
FormRun run_one(std::string start, const std::string& picture, const std::vector<int>& keys) {
  tptest::reset(keys);
  kit::Window w(5, 0, 9, 79);
  w.show();
  std::vector<kit::Field> fields{{1, 1, &start, picture}};
  int key = kit::read_form(w, fields);
  return {key, start};
}

TEST(EntryForm, EditingKeysInOneField) {
  using namespace kit;
  const std::string X6 = "XXXXXX";
  // Keys the picture refuses leave the cursor where it is: with 99, typing a7-x3 gives 73.
  // Inserting pushes blanks off the end, so "abc   " takes X and Y after the a and becomes "aXYbc
  // ", but a field whose last place holds text refuses the insert. The text is padded or cut to
  // the picture's length even when nothing is typed.
  struct Case {
    const char* what;
    std::string start, picture;
    std::vector<int> keys;
    std::string text;
  } cases[] = {
      {"overwrite", "abcdef", X6, typed("XY"), "XYcdef"},
      {"right then type", "abcdef", X6, std::vector<int>{kRight, kRight} + typed("Z"), "abZdef"},
      {"left stops at 0", "abcdef", X6, std::vector<int>{kLeft, kLeft} + typed("Q"), "Qbcdef"},
      {"end after text", "ab    ", X6, std::vector<int>{kEnd} + typed("c"), "abc   "},
      {"home", "abcdef", X6, std::vector<int>{kEnd, kHome} + typed("H"), "Hbcdef"},
      {"insert", "abc   ", X6, std::vector<int>{kIns, kRight} + typed("XY"), "aXYbc "},
      {"insert into full field refused", "abcdef", X6, std::vector<int>{kIns} + typed("Z"),
       "abcdef"},
      {"insert toggles back", "abc   ", X6, std::vector<int>{kIns, kIns} + typed("Z"), "Zbc   "},
      {"del", "abcdef", X6, {kRight, kDel, kDel}, "adef  "},
      {"backspace", "abcdef", X6, {kRight, kRight, kBackspace}, "acdef "},
      {"backspace at start", "abcdef", X6, {kBackspace}, "abcdef"},
      {"ctrl-y clears to end", "abcdef", X6, {kRight, kRight, kCtrlY}, "ab    "},
      {"past the end ignored", "ab", "XX", typed("1234"), "12"},
      {"padded to picture", "a", "XXXX", {}, "a   "},
      {"cut to picture", "abcdefgh", "XXX", {}, "abc"},
      {"upper-casing", "      ", "!!!!!!", typed("aZ\x84z1"), "AZ\x84Z1 "},
      {"digits only", "  ", "99", typed("a7-x3"), "73"},
      {"control keys ignored", "ab", "XX", {1, 2, 31, 127}, "ab"},
  };
  for (const Case& c : cases) {
    // Esc ends each run, and the edits are still expected in the text: leaving by Esc does not
    // undo them. A caller that wants to drop them must go by the key returned.
    FormRun r = run_one(c.start, c.picture, c.keys + std::vector<int>{kEsc});
    EXPECT_EQ(r.key, kEsc) << c.what;
    EXPECT_EQ(r.text, c.text) << c.what;
  }
}

TEST(EntryForm, EndingKeys) {
  using namespace kit;
  // The casts give the list one element type, which the loop needs to deduce it.
  for (int key : {int(kEnter), int(kCtrlW), int(kCtrlQ), int(kEsc), int(kPgUp), int(kPgDn),
                  int(kF1), int(kF10)}) {
    FormRun r = run_one("x", "X", {key});
    EXPECT_EQ(r.key, key);
  }
}

TEST(EntryForm, MovingBetweenFields) {
  using namespace kit;
  // The members a, b and c are the texts expected in the three fields from top to bottom, and key
  // is the one that ends the form. A dot marks a place nothing was typed in.
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string a, b, c;
    int key;
  } cases[] = {
      {"enter walks then ends",
       typed("1") + std::vector<int>{kEnter} + typed("2") + std::vector<int>{kEnter} + typed("3") +
           std::vector<int>{kEnter},
       "1..", "2..", "3..", kEnter},
      {"tab and down go on",
       std::vector<int>{kTab} + typed("b") + std::vector<int>{kDown} + typed("c") +
           std::vector<int>{kEsc},
       "...", "b..", "c..", kEsc},
      {"up and back-tab go back",
       std::vector<int>{kCtrlEnd, kUp} + typed("b") + std::vector<int>{kShiftTab} + typed("a") +
           std::vector<int>{kCtrlW},
       "a..", "b..", "...", kCtrlW},
      {"no wrap at the ends",
       std::vector<int>{kUp} + typed("a") + std::vector<int>{kCtrlEnd, kDown, kTab} + typed("c") +
           std::vector<int>{kCtrlQ},
       "a..", "...", "c..", kCtrlQ},
      {"ctrl-home to first",
       std::vector<int>{kTab, kTab, kCtrlHome} + typed("z") + std::vector<int>{kEsc}, "z..", "...",
       "...", kEsc},
      {"a new field starts at its beginning",
       typed("ab") + std::vector<int>{kTab, kShiftTab} + typed("Q") + std::vector<int>{kEsc}, "Qb.",
       "...", "...", kEsc},
  };
  // Enter moves on and ends the form only from the last field; Tab and Down stay in the last
  // field, and Up stays in the first. Entering a field puts the cursor at its start: after "ab",
  // Tab and Shift-Tab, the Q replaces the a and gives "Qb.".
  for (const Case& c : cases) {
    tptest::reset(c.keys);
    kit::Window w(2, 2, 10, 40);
    w.show();
    // The third text is called d because c is the loop's case.
    std::string a = "...", b = "...", d = "...";
    std::vector<kit::Field> fields{{0, 1, &a, "XXX"}, {1, 1, &b, "XXX"}, {2, 1, &d, "XXX"}};
    EXPECT_EQ(kit::read_form(w, fields), c.key) << c.what;
    EXPECT_EQ(a, c.a) << c.what;
    EXPECT_EQ(b, c.b) << c.what;
    EXPECT_EQ(d, c.c) << c.what;
  }
}

TEST(EntryForm, FieldsAreShownAndTheCursorFollows) {
  using namespace kit;
  tptest::reset({kRight, kRight, kEsc});
  kit::Window w(9, 0, 13, 79);
  w.show();
  std::string name = "AB";
  std::vector<kit::Field> fields{{1, 28, &name, "!!!!!"}};
  kit::read_form(w, fields);
  // Field positions count from one cell inside the window's corner: row 9 + 1 + 1 = 11, column 0 +
  // 1 + 28 = 29. The five places of the picture fill columns 29 to 33, blanks included, and the
  // cells on both sides keep the window's attribute.
  EXPECT_EQ(cells(11, 29, 5), "AB   ");
  for (int c = 29; c < 34; ++c) EXPECT_EQ(attr_at(11, c), 0x70);
  EXPECT_EQ(attr_at(11, 28), 7);
  EXPECT_EQ(attr_at(11, 34), 7);
  EXPECT_EQ(kit::screen().cursorRow, 11);
  // Two steps right from column 29, one of them past the B: the cursor may stand on the padding.
  EXPECT_EQ(kit::screen().cursorCol, 31);
}

TEST(EntryForm, OnALightBoxTheFieldIsDark) {
  tptest::reset({kit::kEsc});
  kit::Window w(18, 8, 21, 71);
  // The field shows in the reverse of the window's text attribute, so 0x70 here must give 0x07.
  // Its cell is row 18 + 1 + 1 = 20, column 8 + 1 + 59 = 68.
  w.set_text_attr(0x70);
  w.show();
  std::string answer = " ";
  std::vector<kit::Field> fields{{1, 59, &answer, "!"}};
  kit::read_form(w, fields);
  EXPECT_EQ(attr_at(20, 68), 0x07);
}

TEST(EntryForm, NoFieldsEndAtOnce) {
  tptest::reset({});
  kit::Window w(2, 2, 4, 20);
  std::vector<kit::Field> none;
  // No key is queued, so Enter here is the form's own answer for an empty list and not a key that
  // was read.
  EXPECT_EQ(kit::read_form(w, none), kit::kEnter);
}

}  // namespace
