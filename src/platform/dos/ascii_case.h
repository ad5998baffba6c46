// ASCII case folding as DOS does it: a-z and A-Z only, every other byte
// (code page letters too) stays as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

inline char upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_ascii(c);
  return out;
}

inline std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// Case-insensitive comparison (a-z folded, then unsigned bytes) over at most
// n characters; a text that ends first is the smaller.
inline int compare_nocase(std::string_view a, std::string_view b,
                          std::size_t n = std::string_view::npos) {
  for (std::size_t i = 0; i < n; ++i) {
    bool endA = i >= a.size();
    bool endB = i >= b.size();
    if (endA || endB) {
      if (endA && endB)
        return 0;
      return endA ? -1 : 1;
    }
    unsigned char ca = static_cast<unsigned char>(upper_ascii(a[i]));
    unsigned char cb = static_cast<unsigned char>(upper_ascii(b[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  return 0;
}

inline bool equal_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_nocase(a, b) == 0;
}

}  // namespace dos
