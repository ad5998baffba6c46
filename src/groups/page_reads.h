// What leaving an article list tells of the articles it examined: the page
// hands it to the read marks, which know nothing of pages.
#pragma once

#include <cstdint>
#include <vector>

#include "groups/read_ranges.h"

struct PageReads {
  // Every article above `from` up to `to` was examined for the page: the
  // ones in the lists below, and no other exists there.
  int32_t from = 0;
  int32_t to = 0;
  std::vector<int32_t> read;    // shown and marked read
  std::vector<int32_t> unread;  // shown, not marked read
  // Examined but not shown (the filter left them out, or memory ran short):
  // they stay as they were.
  std::vector<int32_t> hidden;

  // `before` with this page's marks taken over. A number between two
  // examined articles, which names no article, goes with the next article
  // above it, so that ranges run on over the gaps of the group.
  ReadRanges applied_to(const ReadRanges& before) const;
};
