// Case-insensitive comparison a word at a time: equal words are passed over
// without folding, and a word is folded with a few operations on all its
// bytes at once.
#include "groups/folded_compare.h"

#include <cstdint>
#include <cstring>

#include "platform/dos/ascii_case.h"
#include "platform/dos/word_bytes.h"

namespace {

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
    x = word_bytes::upper(x);
    y = word_bytes::upper(y);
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
