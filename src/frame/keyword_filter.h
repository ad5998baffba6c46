// The subject filter: up to eight keywords and the active flag.
#pragma once

#include <cstdint>
#include <string>

#include "frame/keyword_slots.h"

struct KeywordFilter : KeywordSlots<8> {
  static constexpr int kFieldWidth = 40;
  int16_t active = 0;

  KeywordFilter();  // each slot 40 blanks
  // Stores an edited 40-character field: cut to 39 characters, trailing and
  // leading blanks removed, with one leading blank kept when the field began
  // with one (the keyword then starts a word).
  void store_field(int index, const std::string& field);

  // The keyword dialog; sets the slots and the flag on Enter or Ctrl+W.
  void edit();
  // True when the (57-character) subject passes.
  bool matches(const std::string& subject) const;
};

KeywordFilter& keyword_filter();
