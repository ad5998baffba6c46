// Saving the read mark of the current group when its article list is left.
#pragma once

#include <cstdint>
#include <optional>

struct ReadMarks {
  // `newestRead`: the highest article number marked read on the page, none
  // when nothing was read.
  static void save(std::optional<int32_t> newestRead);
};
