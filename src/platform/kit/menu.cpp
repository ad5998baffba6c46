// Pop-up menus: the window sized to the items, the highlight and its
// scrolling, and the keys that choose, move or leave.
#include "platform/kit/menu.h"

#include <algorithm>

#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {

// Runs a list of items in a Window. Both constructors end in place, which fixes the rectangle
// while the window is still hidden; run then turns each key from get_key into a choice, a leave
// result or a new highlight. set_highlight keeps the index in range and moves the visible slice,
// which starts at topIndex_, along with it, and redraw paints that slice. Item texts come from
// items_ or, when textOf_ is set, are computed from the index.
int lastHighlight = 0;

struct Rect {
  int top, left, bottom, right;
};

// For three items of at most 10 characters at (5, 75) the width is 14 and the height 5; 75 + 14
// passes 80, so left becomes 66 and the result is {5, 66, 9, 79}. The width is capped at 80, so
// the shift never makes left negative.
Rect menu_rect(int row, int col, int count, int longest) {
  int width = std::min(longest, kCols - 4) + 4;
  int height = count + 2;
  // Keep at least one item row on the screen.
  int top = std::clamp(row, 0, kRows - 3);
  int left = std::max(0, col);
  if (left + width > kCols)
    left = kCols - width;
  int bottom = std::min(top + height - 1, kRows - 1);
  return {top, left, bottom, left + width - 1};
}

}  // namespace

int last_highlight() {
  return lastHighlight;
}
void set_last_highlight(int index) {
  lastHighlight = index;
}

Menu::Menu(int row, int col, std::vector<MenuItem> items, MenuOptions options)
    : items_(std::move(items)), options_(options), window_(0, 0, 2, 4) {
  place(row, col);
}

// An empty textOf gives a menu without items: size() then counts items_, which stays empty. count_
// is declared after textOf_, so its initializer already sees the callable that was moved in.
Menu::Menu(int row, int col, int count, std::function<std::string(int)> textOf, int valueBase,
           MenuOptions options)
    : textOf_(std::move(textOf)),
      count_(textOf_ ? std::max(0, count) : 0),
      valueBase_(valueBase),
      options_(options),
      window_(0, 0, 2, 4) {
  place(row, col);
}

void Menu::place(int row, int col) {
  int longest = options_.longestText;
  if (longest < 0) {
    std::size_t widest = 0;
    // Calls every item's text once; a caller that sets longestText avoids this for long lists.
    for (int i = 0; i < size(); ++i) widest = std::max(widest, text_of(i).size());
    longest = static_cast<int>(std::min<std::size_t>(widest, kCols - 4));
  }
  Rect r = menu_rect(row, col, size(), longest);
  window_.move_to(r.top, r.left, r.bottom, r.right);
  window_.set_text_attr(options_.textAttr);
}

std::string Menu::text_of(int i) const {
  if (textOf_)
    return textOf_(i);
  const MenuItem& item = items_[static_cast<std::size_t>(i)];
  return item.text ? item.text() : std::string();
}

int Menu::visible_rows() const {
  return std::max(0, window_.inner_height());
}

void Menu::set_highlight(int index) {
  if (size() == 0) {
    highlight_ = 0;
    return;
  }
  highlight_ = std::clamp(index, 0, size() - 1);
  int rows = std::max(1, visible_rows());
  if (highlight_ < topIndex_)
    topIndex_ = highlight_;
  if (highlight_ >= topIndex_ + rows)
    topIndex_ = highlight_ - rows + 1;
  // With 5 rows and topIndex_ 0, highlight 7 moves the slice to 3. This last clamp keeps the slice
  // from running past the end and leaving blank rows while earlier items are hidden.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, size() - rows));
  set_last_highlight(highlight_);
}

void Menu::redraw() {
  if (!window_.shown())
    return;
  // On a shown window this repaints frame and background and makes it current again, without
  // saving the screen a second time.
  window_.show();
  int width = window_.inner_width();
  for (int r = 0; r < visible_rows(); ++r) {
    int i = topIndex_ + r;
    if (i >= size())
      break;
    // The item with a blank on each side, cut or padded to the width.
    row_.assign(1, ' ');
    row_ += text_of(i);
    row_ += ' ';
    row_.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    window_.write(r, 0, row_, i == highlight_ ? options_.highlightAttr : options_.textAttr);
  }
}

MenuResult Menu::run() {
  if (!window_.shown())
    window_.show();
  // Brings the stored highlight into range and records it as the last highlight even if no key
  // moves it.
  set_highlight(highlight_);
  redraw();
  const int page = std::max(1, visible_rows());
  while (true) {
    int key = get_key();
    // Codes from 256 up are extended keys and cannot be a first character. A character that
    // matches no item goes on to the leave test below.
    if (key == kEnter || (options_.firstCharSelect && key > 0 && key < 256)) {
      int chosen = -1;
      if (key == kEnter) {
        chosen = size() == 0 ? -1 : highlight_;
      } else {
        for (int i = 0; i < size(); ++i) {
          std::string text = text_of(i);
          if (!text.empty() && static_cast<unsigned char>(text[0]) == key) {
            chosen = i;
            break;
          }
        }
      }
      if (chosen >= 0) {
        set_highlight(chosen);
        redraw();
        if (textOf_) {
          int value = valueBase_ + chosen;
          if (!action_ || action_(value))
            return {true, value, key};
        } else {
          const MenuItem& item = items_[static_cast<std::size_t>(chosen)];
          if (!item.action || item.action(item.value))
            return {true, item.value, key};
        }
        // The action may have covered or taken down the menu.
        if (!window_.shown())
          window_.show();
        redraw();
        continue;
      }
      // Enter in an empty menu is dropped here, even when 13 lies in the leave range.
      if (key == kEnter)
        continue;
    }
    // Comes before the movement keys, so a range that reaches their codes takes them. The default
    // 33 to 122 leaves out Esc (27); a menu that Esc should end needs a lower leaveLo.
    if (key >= options_.leaveLo && key <= options_.leaveHi)
      return {false, 0, key};
    int target = highlight_;
    switch (key) {
      case kUp:
        --target;
        break;
      case kDown:
        ++target;
        break;
      case kPgUp:
        target -= page;
        topIndex_ = std::max(0, topIndex_ - page);
        break;
      case kPgDn:
        target += page;
        // Slice and highlight move by the same step, so the highlight keeps its screen row: with
        // 20 items and a page of 5, top 0 and highlight 2 become 5 and 7. Near the end the slice
        // stops at 15.
        topIndex_ = std::min(std::max(0, size() - page), topIndex_ + page);
        break;
      case kCtrlHome:
      case kCtrlPgUp:
        if (!options_.ctrlMovement)
          continue;
        [[fallthrough]];
      case kHome:
        target = 0;
        break;
      case kCtrlEnd:
      case kCtrlPgDn:
        if (!options_.ctrlMovement)
          continue;
        [[fallthrough]];
      case kEnd:
        target = size() - 1;
        break;
      default:
        continue;
    }
    // The target may be -1 or past the last item; the clamp in set_highlight stops it at the end,
    // so the highlight does not wrap around.
    set_highlight(target);
    redraw();
  }
}

}  // namespace kit
