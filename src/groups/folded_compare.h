// The group list's order: texts compared with a-z folded onto A-Z, then as
// unsigned bytes; a text that ends first is the smaller.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/ascii_case.h"
#include "platform/dos/word_bytes.h"

// Below zero, zero or above zero, as dos::compare_nocase, eight bytes a step.
int folded_compare(std::string_view a, std::string_view b);

// Whether `b` may follow `a` in byte order (a <= b) and in the list's order
// (b not before a), from one pass over the bytes they share.
struct FollowOrder {
  bool bytes = true;
  bool folded = true;
};
inline FollowOrder follow_order(std::string_view a, std::string_view b);

// Inline: loading the list asks it of every name.
inline FollowOrder follow_order(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t apart = word_bytes::load(a.data() + i) ^ word_bytes::load(b.data() + i);
    if (apart != 0) {
      i += word_bytes::first_flagged(apart);
      break;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) {
    bool shorter = a.size() <= b.size();
    return {shorter, shorter};
  }
  auto ca = static_cast<unsigned char>(a[i]);
  auto cb = static_cast<unsigned char>(b[i]);
  auto fa = static_cast<unsigned char>(dos::upper_ascii(a[i]));
  auto fb = static_cast<unsigned char>(dos::upper_ascii(b[i]));
  if (fa != fb)
    return {ca < cb, fa < fb};
  // Apart in case only: the folded order is that of what follows.
  return {ca < cb, folded_compare(b.substr(i + 1), a.substr(i + 1)) >= 0};
}
