// Case folding of the DOS services: only the letters a-z fold onto A-Z.
#pragma once

#include <string>

namespace dos {

inline char fold_char(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline std::string fold(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = fold_char(c);
  return out;
}

inline bool equal_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold_char(a[i]) != fold_char(b[i]))
      return false;
  return true;
}

}  // namespace dos
