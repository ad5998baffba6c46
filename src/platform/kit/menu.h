// Pop-up menus of items in a bordered window, with a highlight, scrolling and
// keys that end the menu and are handed back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kit/window.h"

namespace kit {

struct MenuItem {
  // Read at every display, so an item can show text that changes meanwhile.
  std::function<std::string()> text;
  int value = 0;
  // Run on Enter (or the hot key); true closes the menu with this item chosen,
  // false keeps the menu running (its items are drawn again).
  std::function<bool(int value)> action;
};

struct MenuOptions {
  // Keys from leaveLo to leaveHi end the menu and are handed back, except an
  // item's hot key when firstCharSelect is on.
  int leaveLo = 33;
  int leaveHi = 122;
  // Typing an item's first character (case-sensitively) chooses it.
  bool firstCharSelect = false;
  // Ctrl+Home, Ctrl+End, Ctrl+PgUp and Ctrl+PgDn jump to the ends as Home and
  // End do; a menu without them ignores those keys.
  bool ctrlMovement = true;
  unsigned char textAttr = 7;
  unsigned char highlightAttr = 0x70;
  // The length of the longest item text, when the caller knows it: the
  // window is sized by it instead of reading every item. -1: unknown.
  int longestText = -1;
};

struct MenuResult {
  bool chosen = false;  // an item was chosen: value holds its value
  int value = 0;
  int key = 0;  // otherwise the key that ended the menu
};

class Menu {
 public:
  // (row, col) is the window's top-left corner. The window is as wide as the
  // longest item plus four and as high as the items plus two, but its bottom
  // is never below row 24 (the rest scrolls); one that would pass the right
  // edge moves left until it fits.
  Menu(int row, int col, std::vector<MenuItem> items, MenuOptions options = {});
  // A menu of `count` items without actions, item i showing textOf(i) at
  // every display and giving the value valueBase + i: a long list without
  // an item of its own per entry.
  Menu(int row, int col, int count, std::function<std::string(int)> textOf, int valueBase,
       MenuOptions options = {});

  // A counted menu whose items all share one action, run with the chosen
  // item's value as an item's own action is: a page of hundreds of lines
  // without an item and two callables per line.
  void set_action(std::function<bool(int value)> action) { action_ = std::move(action); }

  void set_title(std::string_view title, unsigned char attr) { window_.set_title(title, attr); }
  void set_border(const Border& border, unsigned char attr) { window_.set_border(border, attr); }

  void set_highlight(int index);
  int highlight() const { return highlight_; }
  int size() const { return textOf_ ? count_ : static_cast<int>(items_.size()); }
  int visible_rows() const;

  // Shows the window when hidden and runs until an item is chosen or a leave
  // key comes. Up, Down, PgUp, PgDn, Home, End (and, with ctrlMovement,
  // Ctrl+Home, Ctrl+End, Ctrl+PgUp, Ctrl+PgDn) move the highlight; other keys
  // are ignored. The window stays shown.
  MenuResult run();
  // Draws the items again (after an item's text changed).
  void redraw();
  void hide() { window_.hide(); }
  Window& window() { return window_; }

 private:
  void place(int row, int col);
  std::string text_of(int i) const;

  std::vector<MenuItem> items_;
  std::function<std::string(int)> textOf_;
  std::function<bool(int value)> action_;  // counted menus only
  int count_ = 0;
  int valueBase_ = 0;
  MenuOptions options_;
  Window window_;
  int highlight_ = 0;
  int topIndex_ = 0;
  std::string row_;  // redraw's room for one row, kept from row to row
};

// The menu layer's last highlight position, across all menus: every menu
// writes it as its highlight moves.
int last_highlight();
void set_last_highlight(int index);

}  // namespace kit
