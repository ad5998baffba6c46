// Case-insensitive comparison a word at a time: equal words are passed over
// without folding, and a word is folded with a few operations on all its
// bytes at once.
#include "groups/folded_compare.h"

#include <cstdint>
#include <cstring>

#include "platform/dos/ascii_case.h"

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;

// a-z to A-Z in every byte; bytes from 0x80 up stay as they are.
uint64_t fold_word(uint64_t x) {
  uint64_t low7 = x & ~kHigh;
  uint64_t fromA = low7 + (0x80 - 'a') * kOnes;
  uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;
  uint64_t lower = (fromA ^ pastZ) & ~x & kHigh;
  return x ^ (lower >> 2);
}

uint64_t load_big_endian(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return __builtin_bswap64(x);
}

}  // namespace

int folded_compare(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = load_big_endian(a.data() + i);
    uint64_t y = load_big_endian(b.data() + i);
    if (x == y)
      continue;
    // Byte swapping leaves the case bits where they were.
    x = fold_word(x);
    y = fold_word(y);
    if (x != y)
      return x < y ? -1 : 1;
  }
  for (; i < n; ++i) {
    auto ca = static_cast<unsigned char>(dos::upper_ascii(a[i]));
    auto cb = static_cast<unsigned char>(dos::upper_ascii(b[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}
