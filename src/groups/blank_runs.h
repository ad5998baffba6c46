// Runs of blanks at the ends of a stored field text, passed over eight
// bytes a step: table fields are mostly blank padding.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;

inline bool eight_blanks(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word == kEightBlanks;
}

// How many blanks the text begins with.
inline std::size_t leading_blanks(std::string_view text) {
  std::size_t i = 0;
  while (i + 8 <= text.size() && eight_blanks(text.data() + i)) i += 8;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// The text without its trailing blanks.
inline std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t n = text.size();
  while (n >= 8 && eight_blanks(text.data() + n - 8)) n -= 8;
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// True when the text is blanks only (or empty): its words and, over the
// tail, the last eight bytes again.
inline bool all_blank(std::string_view text) {
  std::size_t n = text.size();
  if (n < 8) {
    for (char c : text) {
      if (c != ' ')
        return false;
    }
    return true;
  }
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    if (!eight_blanks(text.data() + i))
      return false;
  }
  return n % 8 == 0 || eight_blanks(text.data() + n - 8);
}
