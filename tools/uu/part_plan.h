// How an encoding is split into parts: the number of data lines in each.
#pragma once

#include <cstdint>
#include <vector>

namespace uu {

// At most linesPerPart data lines in every part, the first headroom lines
// shorter (but holding at least one line). The begin, "`", "end" and section
// lines come on top. Empty data still makes one part.
std::vector<int64_t> plan_parts(int64_t size, int64_t linesPerPart, int64_t headroom);

}  // namespace uu
