// The read mark of a join line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The digits from `pos` on, held to the 32-bit range so that a damaged mark
// never wraps into one that makes every article new.
inline int32_t join_mark_at(std::string_view line, std::size_t pos) {
  int64_t value = 0;
  for (std::size_t i = pos; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > INT32_MAX)
      return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}
