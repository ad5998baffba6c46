// Saving the read mark of the current group when its article list is left.
#pragma once

#include "groups/page_reads.h"

struct ReadMarks {
  // Takes the page's marks over into the group's read ranges (join.RNG) and
  // moves its join mark up as far as every article above it is read, both
  // under the join file's lock. Nothing in show-all mode.
  static void save(const PageReads& page);
};
