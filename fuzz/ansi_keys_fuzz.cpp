// Fuzz target: the ANSI-BBS key decoder fed the same bytes in one read, byte
// by byte, in reads of every size up to 16, and split at one point: the keys
// must not depend on how the line cut the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/ansi_key_decoder.h"

namespace {

std::vector<int> in_reads(std::string_view bytes, std::size_t size, std::size_t first) {
  kit::AnsiKeyState state;
  std::vector<int> keys;
  std::size_t at = 0;
  if (first > 0 && first < bytes.size()) {
    kit::ansi_decode_keys(state, bytes.substr(0, first), keys);
    at = first;
  }
  while (at < bytes.size()) {
    std::string_view read = bytes.substr(at, size);
    kit::ansi_decode_keys(state, read, keys);
    at += read.size();
    // An unfinished sequence is dropped before it grows long.
    if (state.pending.size() > 16)
      __builtin_trap();
  }
  kit::ansi_decode_timeout(state, keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<int> whole = in_reads(bytes, bytes.size() + 1, 0);
  // Each key takes at least one byte (a lone Esc its own).
  if (whole.size() > bytes.size())
    __builtin_trap();
  for (int key : whole) {
    if (key <= 0 || key > 0xFFFF)
      __builtin_trap();
  }
  for (std::size_t n = 1; n <= 16 && n < bytes.size(); ++n) {
    if (in_reads(bytes, n, 0) != whole)
      __builtin_trap();
  }
  std::size_t cut = size > 0 ? data[0] % size : 0;
  if (in_reads(bytes, bytes.size() + 1, cut) != whole)
    __builtin_trap();
  return 0;
}
