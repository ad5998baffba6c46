// The subject filter: up to eight keywords and the active flag.
#pragma once

#include <cstdint>
#include <string>

struct KeywordFilter {
  static constexpr int kSlots = 8;
  static constexpr int kSlotSize = 42;
  char slots[kSlots][kSlotSize];
  int16_t active = 0;

  KeywordFilter();  // each slot 40 blanks
  std::string keyword(int index) const;
  void set_keyword(int index, const std::string& text);

  // The keyword dialog; sets the slots and the flag on Enter or Ctrl+W.
  void edit();
  // True when the (57-character) subject passes.
  bool matches(const std::string& subject) const;
};

KeywordFilter& keyword_filter();
