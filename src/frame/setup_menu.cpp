// The SETUP menu of both list screens.
#include "frame/setup_menu.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "frame/reader.h"
#include "frame/sort_choice.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/menu.h"
#include "platform/kit/window.h"

namespace {

// Runs the four setup actions from one menu and stores their results in the global reader's setup.
// run builds the items, and each item's handler calls action and hands closeMenu back to the menu.
// A new sort mode or compare length is followed by the caller's re-sort callback, kept in
// resortPage while the menu runs.
constexpr const char* kItems[4] = {
    "1) Set sort type           ",
    "2) Set sort subject length ",
    "3) Set header filter       ",
    "4) Write setup             ",
};

// The re-sort handed to run, and whether the last action closes the menu.
SetupMenu::Resort resortPage;
// Written at the start of each action call and read right after it by the item handler in run;
// only a length entry left without Enter turns it false.
bool closeMenu = true;

// The group list passes an empty callback, and calling an empty std::function would throw.
void resort_page() {
  if (resortPage)
    resortPage();
}

// True when the length was taken (the read ended with Enter).
bool enter_compare_length() {
  kit::Window window(9, 17, 13, 63);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(1, 1, "Please enter the subject compare length: ");
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", reader().setup.subjectCompareLength);
  std::string text = buf;
  // The 41-character prompt starts at column 1, so the field begins right behind it at column 42;
  // the form edits text in place.
  std::vector<kit::Field> fields = {{1, 42, &text, "99"}};
  int key = kit::read_form(window, fields);
  window.hide();
  if (key != 13)
    return false;

  strip_leading_spaces(text);
  long length = parse_long(text);
  // The field takes two digits, so 99 can be typed; it is stored as 57, the longest subject length
  // the setup allows.
  if (length > 57)
    length = 57;
  reader().setup.subjectCompareLength = static_cast<int16_t>(length);
  return true;
}

// Covers all 25 rows and 80 columns while save asks its question, then passes on save's result: -1
// when written, 0 otherwise.
int write_setup() {
  kit::Window blank(0, 0, 24, 79);
  blank.set_border(kit::kNoBorder, 7);
  blank.show();
  int result = reader().setup.save(reader().user.userDir);
  blank.hide();
  return result;
}

}  // namespace

int SetupMenu::action(int value) {
  // Reset first, so that an earlier cancelled length entry does not keep the menu open after this
  // action.
  closeMenu = true;
  switch (value) {
    case 0:
      choose_sort_mode();
      resort_page();
      return 0;
    case 1:
      if (enter_compare_length()) {
        resort_page();
      } else {
        closeMenu = false;
      }
      return 0;
    case 2:
      reader().setup.keywords.edit();
      return 0;
    case 3:
      return write_setup();
    default:
      return 0;
  }
}

// The callback has to be stored before the menu runs, because the handlers reach it only through
// resortPage.
void SetupMenu::run(Resort resort) {
  resortPage = std::move(resort);
  std::vector<kit::MenuItem> items;
  for (int i = 0; i < 4; ++i) {
    std::string text = dos::upper_ascii(kItems[i]);
    items.push_back({[text] { return text; }, i,
                     [](int value) {
                       SetupMenu::action(value);
                       return closeMenu;
                     }});
  }
  // Esc up to "9" ends the menu unless it is an item's first character.
  kit::MenuOptions options;
  options.leaveLo = 27;
  options.leaveHi = 57;
  options.firstCharSelect = true;
  kit::Menu menu(10, 26, std::move(items), options);
  menu.set_title(" SETUP ", 15);
  menu.set_border(kit::kDoubleBorder, 7);
  menu.run();
  menu.hide();
}
