// Fixed keyword slots as the setup file and the filter keep them: text of at
// most 41 characters and a NUL in 42 bytes each; bytes after the NUL carry no
// meaning.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

template <int Count>
struct KeywordSlots {
  static constexpr int kSlots = Count;
  static constexpr int kSlotSize = 42;
  char slots[kSlots][kSlotSize] = {};

  // The text of slot `index`; "" outside the slots.
  std::string keyword(int index) const {
    if (index < 0 || index >= kSlots)
      return "";
    const char* slot = slots[index];
    return std::string(slot, strnlen(slot, kSlotSize - 1));
  }

  // Stores at most 41 characters; nothing outside the slots.
  void set_keyword(int index, const std::string& text) {
    if (index < 0 || index >= kSlots)
      return;
    std::memset(slots[index], 0, kSlotSize);
    std::memcpy(slots[index], text.data(), std::min<std::size_t>(text.size(), kSlotSize - 1));
  }
};
