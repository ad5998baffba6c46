// The orders of an article page.
#include "articles/sort_mode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"

namespace {

// The length is bounded by the rest of the line, so a subject that fills it without a NUL is not
// read past its end.
std::string_view subject_of(const ArticleLine& line) {
  const char* s = line.text + ArticleLine::kSubject;
  return std::string_view(s, strnlen(s, ArticleLine::kSize - ArticleLine::kSubject));
}

bool starts_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && dos::compare_nocase(text, prefix, prefix.size()) == 0;
}

// Strips the reply prefixes "Re:" and "Re^n:" and counts the reply levels.
std::string_view strip_replies(std::string_view text, int& count) {
  // "Re: Re^3: Hi" gives "Hi" and a count of 4: 1 for the first prefix, 3 for the second.
  count = 0;
  for (;;) {
    if (starts_nocase(text, "Re:")) {
      count += 1;
      text.remove_prefix(3);
    } else if (starts_nocase(text, "Re^") && text.size() >= 5 && text[4] == ':') {
      // Only one character is allowed between '^' and ':'. "Re^x:" and "Re^0:" count as 1, while
      // "Re^12:" is no prefix and stays in the text.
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

}  // namespace

// No date is read: the whole line text decides, beginning with the article number at its start.
int compare_by_time(const ArticleLine& a, const ArticleLine& b) {
  // The texts as unsigned bytes up to their ends, a text that ends first the
  // smaller: one pass, without measuring either first.
  int r = std::strncmp(a.text, b.text, ArticleLine::kSize);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int compare_by_subject(const ArticleLine& a, const ArticleLine& b, int compareLength) {
  // With nothing to compare, all lines count as equal.
  if (compareLength <= 0)
    return 0;
  return dos::compare_nocase(subject_of(a), subject_of(b), static_cast<std::size_t>(compareLength));
}

// Orders by subject without its reply prefixes, then by reply level, then by the whole line, so
// "Hi" comes before "Re: Hi" and that before "Re^2: Hi".
int compare_by_thread(const ArticleLine& a, const ArticleLine& b, int compareLength) {
  int countA = 0, countB = 0;
  std::string restA(strip_replies(subject_of(a), countA));
  std::string restB(strip_replies(subject_of(b), countB));
  trim_to(restA, 100);
  trim_to(restB, 100);
  // Takes the longer length so that "Test" and "Test 2" differ, over 6 characters. A compareLength
  // of 4 puts them in one thread.
  int n = static_cast<int>(std::max(restA.size(), restB.size()));
  if (n > compareLength)
    n = compareLength;
  int r = n > 0 ? dos::compare_nocase(restA, restB, static_cast<std::size_t>(n)) : 0;
  if (r != 0)
    return r;
  if (countA == countB)
    return dos::compare_nocase(line_text(a), line_text(b));
  return countA - countB;
}

// Whole lines are moved, so read and tag marks stay with their article, but indexes kept elsewhere
// go stale. std::sort does not keep the order of equal lines, and an unknown mode changes nothing.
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
