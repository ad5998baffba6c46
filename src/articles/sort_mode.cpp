// The orders of an article page and the SORT menu that picks one.
#include "articles/sort_mode.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/keyboard.h"
#include "platform/menu.h"

namespace {

std::string_view subject_of(const ArticleLine& line) {
  const char* s = line.text + ArticleLine::kSubject;
  return std::string_view(s, strnlen(s, ArticleLine::kSize - ArticleLine::kSubject));
}

bool starts_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && compare_nocase(text, prefix, prefix.size()) == 0;
}

// Strips the reply prefixes "Re:" and "Re^n:" and counts the reply levels.
std::string_view strip_replies(std::string_view text, int& count) {
  count = 0;
  for (;;) {
    if (starts_nocase(text, "Re:")) {
      count += 1;
      text.remove_prefix(3);
    } else if (starts_nocase(text, "Re^") && text.size() >= 5 && text[4] == ':') {
      count += (text[3] >= '1' && text[3] <= '9') ? text[3] - '0' : 1;
      text.remove_prefix(5);
    } else {
      return text;
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

std::string_view line_text(const ArticleLine& line) {
  return std::string_view(line.text, strnlen(line.text, ArticleLine::kSize));
}

constexpr const char* kSortItems[4] = {
    "1) Sort by time                   ",
    "2) Sort by follow/subject         ",
    "3) Sort by subject                ",
    "4) No sort                        ",
};

}  // namespace

int compare_by_time(const ArticleLine& a, const ArticleLine& b) {
  return line_text(a).compare(line_text(b));
}

int compare_by_subject(const ArticleLine& a, const ArticleLine& b, int compareLength) {
  if (compareLength <= 0)
    return 0;
  return compare_nocase(subject_of(a), subject_of(b), static_cast<std::size_t>(compareLength));
}

int compare_by_thread(const ArticleLine& a, const ArticleLine& b, int compareLength) {
  int countA = 0, countB = 0;
  std::string restA(strip_replies(subject_of(a), countA));
  std::string restB(strip_replies(subject_of(b), countB));
  trim_to(restA, 100);
  trim_to(restB, 100);
  int n = static_cast<int>(std::max(restA.size(), restB.size()));
  if (n > compareLength)
    n = compareLength;
  int r = n > 0 ? compare_nocase(restA, restB, static_cast<std::size_t>(n)) : 0;
  if (r != 0)
    return r;
  if (countA == countB)
    return compare_nocase(line_text(a), line_text(b));
  return countA - countB;
}

void sort_lines(ArticleLine* lines, int count, int mode, int compareLength) {
  if (count < 2)
    return;
  ArticleLine* end = lines + count;
  switch (mode) {
    case kSortTime:
      std::sort(lines, end, [](const ArticleLine& a, const ArticleLine& b) {
        return compare_by_time(a, b) < 0;
      });
      break;
    case kSortThread:
      std::sort(lines, end, [compareLength](const ArticleLine& a, const ArticleLine& b) {
        return compare_by_thread(a, b, compareLength) < 0;
      });
      break;
    case kSortSubject:
      std::sort(lines, end, [compareLength](const ArticleLine& a, const ArticleLine& b) {
        return compare_by_subject(a, b, compareLength) < 0;
      });
      break;
    default:
      break;
  }
}

void choose_sort_mode() {
  std::vector<kit::MenuItem> items;
  for (int i = 0; i < 4; ++i) {
    std::string text = upper_ascii(kSortItems[i]);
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
  if (r.chosen && r.value >= 1000 && r.value <= 1003) {
    reader().setup.sortType = static_cast<int16_t>(r.value - 1000);
  }
}
