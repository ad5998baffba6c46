// Taking a page's read marks over into the ranges read before.
#include "groups/page_reads.h"

#include <algorithm>
#include <utility>

namespace {

enum class Seen { Read, Unread, Hidden };

}  // namespace

ReadRanges PageReads::applied_to(const ReadRanges& before) const {
  std::vector<std::pair<int32_t, Seen>> examined;
  examined.reserve(read.size() + unread.size() + hidden.size());
  for (int32_t n : read) examined.emplace_back(n, Seen::Read);
  for (int32_t n : unread) examined.emplace_back(n, Seen::Unread);
  for (int32_t n : hidden) examined.emplace_back(n, Seen::Hidden);
  std::sort(examined.begin(), examined.end());

  ReadRanges after = before;
  int32_t done = from;  // everything up to here is decided
  for (const auto& [number, seen] : examined) {
    // Not examined, or a second entry for the same article: nothing to take.
    if (number <= done || number > to)
      continue;
    bool isRead = seen == Seen::Read || (seen == Seen::Hidden && before.contains(number));
    if (isRead) {
      after.add(done + 1, number);
    } else {
      after.remove(done + 1, number);
    }
    done = number;
  }
  return after;
}
