// Menus: sizing and placement, highlight drawing, scrolling through a long
// list, leave keys, first-character choosing and actions.
#include "platform/kit/menu.h"

#include <gtest/gtest.h>

#include "platform/kit/keys.h"
#include "support/kit_keys.h"

using tptest::attr_at;
using tptest::cells;

namespace {

std::vector<kit::MenuItem> numbered(int count, int width = 10) {
  std::vector<kit::MenuItem> items;
  for (int i = 0; i < count; ++i) {
    std::string text = "item " + std::to_string(i);
    text.resize(width, '.');
    items.push_back({[text] { return text; }, 100 + i, nullptr});
  }
  return items;
}

TEST(Menu, Geometry) {
  struct Case {
    int row, col, count, width;
    int top, left, bottom, right;
  } cases[] = {
      {10, 26, 4, 27, 10, 26, 15, 56},  // the setup menu's shape
      {1, 3, 40, 20, 1, 3, 24, 26},     // bottom held at the last row
      {2, 70, 3, 20, 2, 56, 6, 79},     // moved left to fit
  };
  for (const Case& c : cases) {
    tptest::reset();
    kit::Menu m(c.row, c.col, numbered(c.count, c.width));
    kit::Window& w = m.window();
    EXPECT_EQ(w.top(), c.top);
    EXPECT_EQ(w.left(), c.left);
    EXPECT_EQ(w.bottom(), c.bottom);
    EXPECT_EQ(w.right(), c.right);
    EXPECT_EQ(m.visible_rows(), std::min(c.count, 24 - c.top - 1));
  }
}

TEST(Menu, DrawsItemsWithBlanksAndTheHighlight) {
  tptest::reset({kit::kDown, 'q'});
  kit::Menu m(5, 10, numbered(3, 6));
  kit::MenuResult r = m.run();
  EXPECT_FALSE(r.chosen);
  EXPECT_EQ(r.key, 'q');
  EXPECT_EQ(cells(6, 10, 10), "\xBA item 0 \xBA");
  EXPECT_EQ(cells(7, 11, 8), " item 1 ");
  EXPECT_EQ(attr_at(6, 11), 7);
  for (int c = 11; c <= 18; ++c) EXPECT_EQ(attr_at(7, c), 0x70);
  EXPECT_EQ(attr_at(7, 10), 7);  // the border keeps its own attribute
  EXPECT_EQ(m.highlight(), 1);
  EXPECT_TRUE(m.window().shown());
}

TEST(Menu, ScrollsAListLongerThanItsRows) {
  // 30 items from row 1: 22 visible rows.
  struct Case {
    std::vector<int> keys;
    int highlight;
    std::string firstRow;  // item on the first visible row
  } cases[] = {
      {{kit::kPgDn}, 22, "item 8."},
      {{kit::kPgDn, kit::kPgDn}, 29, "item 8."},
      {{kit::kEnd}, 29, "item 8."},
      {{kit::kCtrlPgDn, kit::kUp}, 28, "item 8."},
      {{kit::kEnd, kit::kPgUp}, 7, "item 0."},
      {{kit::kEnd, kit::kCtrlHome}, 0, "item 0."},
      {{kit::kUp, kit::kHome, kit::kUp}, 0, "item 0."},
      {std::vector<int>(23, kit::kDown), 23, "item 2."},
  };
  for (const Case& c : cases) {
    std::vector<int> keys = c.keys;
    keys.push_back('x');
    tptest::reset(keys);
    kit::Menu m(1, 3, numbered(30, 7));
    EXPECT_EQ(m.visible_rows(), 22);
    kit::MenuResult r = m.run();
    EXPECT_EQ(r.key, 'x');
    EXPECT_EQ(m.highlight(), c.highlight) << c.keys.size();
    EXPECT_EQ(kit::last_highlight(), c.highlight);
    EXPECT_EQ(cells(2, 5, 7), c.firstRow) << c.keys.size();
    // The highlight is on screen.
    bool seen = false;
    for (int row = 2; row <= 23; ++row) seen = seen || attr_at(row, 5) == 0x70;
    EXPECT_TRUE(seen);
  }
}

// Key by key across the bottom and top edges: the window scrolls on the very
// key that would take the highlight out of it, never one key late.
TEST(Menu, ScrollsExactlyAtTheEdge) {
  struct Case {
    bool fromEnd;
    int presses;  // Down from the top, or Up from the end
    int highlight;
    int top;  // item on the first visible row
  } cases[] = {
      {false, 21, 21, 0}, {false, 22, 22, 1}, {false, 23, 23, 2},
      {true, 21, 8, 8},   {true, 22, 7, 7},   {true, 23, 6, 6},
  };
  for (const Case& c : cases) {
    std::vector<int> keys;
    if (c.fromEnd)
      keys.push_back(kit::kEnd);
    keys.insert(keys.end(), c.presses, c.fromEnd ? kit::kUp : kit::kDown);
    keys.push_back('x');
    tptest::reset(keys);
    kit::Menu m(1, 3, numbered(30, 7));
    m.run();
    std::string label = (c.fromEnd ? "up " : "down ") + std::to_string(c.presses);
    EXPECT_EQ(m.highlight(), c.highlight) << label;
    std::string first = "item " + std::to_string(c.top);
    first.resize(7, '.');
    EXPECT_EQ(cells(2, 5, 7), first) << label;
    // The highlight is drawn on its own row of the window.
    int row = 2 + c.highlight - c.top;
    EXPECT_EQ(attr_at(row, 5), 0x70) << label;
  }
}

TEST(Menu, CtrlMovementCanBeLeftOut) {
  for (int key : {kit::kCtrlHome, kit::kCtrlEnd, kit::kCtrlPgUp, kit::kCtrlPgDn}) {
    for (bool ctrl : {true, false}) {
      tptest::reset({kit::kDown, kit::kDown, key, 'x'});
      kit::MenuOptions o;
      o.ctrlMovement = ctrl;
      kit::Menu m(1, 3, numbered(5, 7), o);
      m.run();
      bool toEnd = key == kit::kCtrlEnd || key == kit::kCtrlPgDn;
      int expect = !ctrl ? 2 : toEnd ? 4 : 0;
      EXPECT_EQ(m.highlight(), expect) << key << " " << ctrl;
    }
  }
}

TEST(Menu, LeaveKeysFirstCharacterAndIgnoredKeys) {
  auto items = [] {
    std::vector<kit::MenuItem> v;
    for (std::string t : {"1) one", "2) two", "a) lower", "A) upper"}) {
      v.push_back({[t] { return t; }, t[0], nullptr});
    }
    return v;
  };
  struct Case {
    bool firstChar;
    int lo, hi;
    std::vector<int> keys;
    bool chosen;
    int valueOrKey;
  } cases[] = {
      {false, 33, 122, {'2'}, false, '2'},               // no choosing: a plain leave key
      {true, 33, 122, {'2'}, true, '2'},                 // hot key chooses, does not leave
      {true, 33, 122, {'A'}, true, 'A'},                 // case-sensitive
      {true, 33, 122, {'b'}, false, 'b'},                // no item: leaves
      {true, 27, 57, {'b', kit::kF1, '5'}, false, '5'},  // outside the range: ignored
      {true, 27, 57, {kit::kEsc}, false, kit::kEsc},
      {false, 48, 122, {' ', kit::kEsc, kit::kDown, kit::kEnter}, true, '2'},
  };
  for (const Case& c : cases) {
    tptest::reset(c.keys);
    kit::MenuOptions o;
    o.firstCharSelect = c.firstChar;
    o.leaveLo = c.lo;
    o.leaveHi = c.hi;
    kit::Menu m(5, 5, items(), o);
    kit::MenuResult r = m.run();
    EXPECT_EQ(r.chosen, c.chosen) << c.keys[0];
    EXPECT_EQ(c.chosen ? r.value : r.key, c.valueOrKey) << c.keys[0];
  }
}

TEST(Menu, ActionKeepsTheMenuOpenOrClosesIt) {
  int runs = 0;
  std::string second = "second";
  std::vector<kit::MenuItem> items = {
      {[] { return std::string("first"); }, 1,
       [&](int) {
         ++runs;
         second = "SECOND";
         return false;
       }},
      {[&] { return second; }, 2, [&](int v) { return v == 2; }},
  };
  tptest::reset({kit::kEnter, kit::kEnter, kit::kDown, kit::kEnter});
  kit::Menu m(3, 3, items);
  kit::MenuResult r = m.run();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.value, 2);
  // Texts are read again after an action.
  EXPECT_EQ(cells(5, 5, 6), "SECOND");
}

TEST(Menu, CountedMenuSharesOneAction) {
  std::vector<int> seen;
  std::string first = "first";
  tptest::reset({kit::kEnter, kit::kDown, kit::kEnter});
  kit::Menu m(
      3, 3, 2, [&](int i) { return i == 0 ? first : std::string("second"); }, 40);
  m.set_action([&](int value) {
    seen.push_back(value);
    first = "FIRST";
    return value == 41;
  });
  kit::MenuResult r = m.run();
  EXPECT_EQ(seen, (std::vector<int>{40, 41}));
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.value, 41);
  // The menu stayed up after the first action and showed the new text.
  EXPECT_EQ(cells(4, 5, 5), "FIRST");
}

TEST(Menu, SetHighlightClampsAndScrollsIntoView) {
  tptest::reset({'z'});
  kit::Menu m(1, 1, numbered(50, 7));
  m.set_highlight(70);
  EXPECT_EQ(m.highlight(), 49);
  EXPECT_EQ(kit::last_highlight(), 49);
  m.run();
  EXPECT_EQ(cells(23, 3, 7), "item 49");
  EXPECT_EQ(attr_at(23, 3), 0x70);
  m.set_highlight(-4);
  EXPECT_EQ(m.highlight(), 0);
}

TEST(Menu, EmptyMenuOnlyLeaves) {
  tptest::reset({kit::kEnter, kit::kDown, kit::kEnd, '!'});
  kit::Menu m(4, 4, {});
  kit::MenuResult r = m.run();
  EXPECT_FALSE(r.chosen);
  EXPECT_EQ(r.key, '!');
}

}  // namespace
