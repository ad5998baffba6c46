// CRC-32, reflected, polynomial 0xEDB88320.
#include "uu/crc32.h"

#include <array>

namespace uu {
namespace {

// The eight shift steps for each byte value are done in advance, so that the checksum takes one
// table lookup per byte.
std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

uint32_t crc32_of(std::string_view data) {
  // Built once, on the first call.
  static const std::array<uint32_t, 256> table = make_table();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : data) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  // Empty data gives 0, since the starting value is inverted straight back.
  return c ^ 0xFFFFFFFFu;
}

}  // namespace uu
