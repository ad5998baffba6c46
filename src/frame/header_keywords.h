// The twelve header keywords that decide which header lines the viewer shows.
#pragma once

#include <string>

struct HeaderKeywords {
  static constexpr int kSlots = 12;
  static constexpr int kSlotSize = 42;
  // Each slot: text of at most 41 characters and a NUL; bytes after it carry
  // no meaning. Slot 1 (index 0) "ALL" shows the whole article.
  char slots[kSlots][kSlotSize] = {{'A', 'L', 'L'}};

  std::string keyword(int index) const;  // index 0..11
  void set_keyword(int index, const std::string& text);

  // The keyword entry window; changes the slots only when it is left with
  // Enter past the last field or Ctrl+W.
  void edit();
};
