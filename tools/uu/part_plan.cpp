// How an encoding is split into parts.
#include "uu/part_plan.h"

#include <algorithm>

#include "uu/uu_line.h"

namespace uu {

// Rounds the size up to whole lines and deals them out: 2500 lines at 1000 per part with headroom
// 100 give 900, 1000 and 600. linesPerPart must be positive, or the loop wouldn't end.
std::vector<int64_t> plan_parts(int64_t size, int64_t linesPerPart, int64_t headroom) {
  int64_t total = (size + kBytesPerLine - 1) / kBytesPerLine;
  int64_t first = std::max<int64_t>(1, linesPerPart - headroom);
  std::vector<int64_t> parts{std::min(total, first)};
  for (int64_t left = total - parts[0]; left > 0; left -= parts.back())
    parts.push_back(std::min(left, linesPerPart));
  return parts;
}

}  // namespace uu
