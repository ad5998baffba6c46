// The bytes of the files tests write for the reader.
#include "support/file_bytes.h"

namespace tptest {

// Builds file contents as strings in memory; usertp_cfg puts two le16 numbers before a block of
// slots.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

std::string le16(int value) {
  // 300 is 0x012C and gives 2C 01.
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

int count_lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

std::string usertp_cfg(int compareLength, int sortType, const std::vector<std::string>& keywords) {
  constexpr std::size_t kSlots = 12, kSlotSize = 42;
  // Zero filling ends shorter keywords with NUL; the block is 12 * 42 = 504 bytes.
  std::string slots(kSlots * kSlotSize, '\0');
  for (std::size_t i = 0; i < keywords.size() && i < kSlots; ++i)
    slots.replace(i * kSlotSize, keywords[i].size(), keywords[i]);
  return le16(compareLength) + le16(sortType) + slots;
}

}  // namespace tptest
