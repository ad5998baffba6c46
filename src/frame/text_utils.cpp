// Small text operations shared by every subsystem.
#include "frame/text_utils.h"

#include <cstdint>

void strip_leading_spaces(std::string& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == ' ') ++n;
  text.erase(0, n);
}

void trim_to(std::string& text, int n) {
  if (n < 1)
    n = 1;
  if (text.size() > static_cast<std::size_t>(n - 1))
    text.resize(n - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

void pad_to(std::string& text, int width) {
  text.resize(width < 0 ? 0 : width, ' ');
}

char upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_ascii(c);
  return out;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

int compare_nocase(std::string_view a, std::string_view b, std::size_t n) {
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

long parse_long(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    ++i;
  }
  if (negative)
    value = 0u - value;
  return static_cast<int32_t>(value);
}
