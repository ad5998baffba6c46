// The SORT menu of both list screens.
#include "frame/sort_choice.h"

#include <string>
#include <vector>

#include "frame/reader.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/keys.h"
#include "platform/kit/menu.h"

namespace {

// Offers four sort orders and stores the pick in the reader's setup, where the caller's re-sort
// can find it. The items stand in the order of SortMode, so that an item's index is also its mode.
constexpr const char* kSortItems[4] = {
    "1) Sort by time                   ",
    "2) Sort by follow/subject         ",
    "3) Sort by subject                ",
    "4) No sort                        ",
};

}  // namespace

void choose_sort_mode() {
  std::vector<kit::MenuItem> items;
  for (int i = 0; i < 4; ++i) {
    std::string text = dos::upper_ascii(kSortItems[i]);
    items.push_back({[text] { return text; }, 1000 + i, [](int) { return true; }});
  }
  kit::MenuOptions options;
  // Only Esc leaves without a choice; the digits pick their item at once.
  options.leaveLo = kit::kEsc;
  options.leaveHi = kit::kEsc;
  options.firstCharSelect = true;
  kit::Menu menu(10, 22, std::move(items), options);
  menu.set_title(" SORT ", 15);
  menu.set_border(kit::kDoubleBorder, 7);
  kit::MenuResult r = menu.run();
  menu.hide();
  // Item values are 1000 plus the mode: the third item gives 1002 and stores 2, kSortSubject. Esc
  // leaves the old mode.
  if (r.chosen && r.value >= 1000 && r.value <= 1003) {
    reader().setup.sortType = static_cast<int16_t>(r.value - 1000);
  }
}
