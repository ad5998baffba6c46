// Small text operations shared by every subsystem.
#include "frame/text_utils.h"

#include <cstdint>

// Trims, pads and parses short texts; the three string functions change their argument in place,
// while parse_long only reads its own.
void strip_leading_spaces(std::string& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == ' ') ++n;
  text.erase(0, n);
}

void trim_to(std::string& text, int n) {
  // Raising n to 1 keeps n - 1 from going negative; 40 keeps 39 characters, 0 keeps none.
  if (n < 1)
    n = 1;
  if (text.size() > static_cast<std::size_t>(n - 1))
    text.resize(n - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

void pad_to(std::string& text, int width) {
  text.resize(width < 0 ? 0 : width, ' ');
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
  // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
  uint32_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    ++i;
  }
  if (negative)
    value = 0u - value;
  return static_cast<int32_t>(value);
}
