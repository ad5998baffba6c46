// Texts eight bytes a step: finding bytes in a word and changing the
// ASCII case of words and of texts in place.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace word_bytes {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;

// The eight bytes at p as they lie in memory.
inline uint64_t load(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

// Where in a loaded word the first byte in memory with a bit of `mask`
// lies (mask not zero): the first differing byte of x ^ y, say.
inline std::size_t first_flagged(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
  else
    return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
}

// The bytes of x below `limit` (at most 0x80) flagged; exact up to the
// first one, as a borrow only reaches the bytes above it.
inline uint64_t below(uint64_t x, unsigned limit) {
  return (x - kOnes * limit) & ~x & kHigh;
}

// Copies n bytes (the texts do not overlap) a word at a time, the last
// word again over the tail, so that nothing past either text is touched.
inline void copy_text(char* to, const char* from, std::size_t n) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  for (std::size_t i = 0; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8);
  if (n % 8 != 0)
    std::memcpy(to + n - 8, from + n - 8, 8);
}

// Every byte from `first` to `last` (both ASCII letters of one case) with
// its case bit flipped; bytes from 0x80 up stay as they are.
inline uint64_t flip(uint64_t x, char first, char last) {
  uint64_t low7 = x & ~kHigh;
  // Below 0x80 in every byte, so no carry crosses into the next one.
  uint64_t fromFirst = low7 + (0x80 - static_cast<uint64_t>(first)) * kOnes;
  uint64_t pastLast = low7 + (0x80 - static_cast<uint64_t>(last) - 1) * kOnes;
  uint64_t inside = (fromFirst ^ pastLast) & ~x & kHigh;
  return x ^ (inside >> 2);
}

// a-z to A-Z in every byte.
inline uint64_t upper(uint64_t x) {
  return flip(x, 'a', 'z');
}

// The n bytes of `text` from `first`-`last` into the other case.
inline void flip_text(char* text, std::size_t n, char first, char last) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) {
      if (text[i] >= first && text[i] <= last)
        text[i] = static_cast<char>(text[i] ^ 0x20);
    }
    return;
  }
  auto flip_at = [text, first, last](std::size_t at) {
    uint64_t x;
    std::memcpy(&x, text + at, sizeof x);
    x = flip(x, first, last);
    std::memcpy(text + at, &x, sizeof x);
  };
  for (std::size_t i = 0; i + 8 <= n; i += 8) flip_at(i);
  // The last word again over the tail: a byte already in the other case is
  // outside the range and stays.
  if (n % 8 != 0)
    flip_at(n - 8);
}

inline void lower_text(char* text, std::size_t n) {
  flip_text(text, n, 'A', 'Z');
}

inline void upper_text(char* text, std::size_t n) {
  flip_text(text, n, 'a', 'z');
}

}  // namespace word_bytes
