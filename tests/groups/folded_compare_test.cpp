// The list's word-at-a-time case-insensitive comparison and its order of
// one name after another against the byte-by-byte rules, on texts that
// reach across word boundaries.
#include "groups/folded_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/ascii_case.h"

namespace {

int sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(FoldedCompareTest, AgreesWithTheByteRule) {
  // Bytes around both letter ranges, and from 0x80 up, where nothing folds.
  const std::string edges = std::string("@AZ[`az{09. *") + "\x80\xC1\xE1\xFA\xFF";
  std::vector<std::string> texts = {
      "", "a", "A", "comp.os.linux", "COMP.OS.LINUX", "comp.os.linux.misc", "Comp.Os.Linux.Misc2"};
  uint32_t seed = 7;
  auto rnd = [&seed](uint32_t m) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % m;
  };
  for (int i = 0; i < 300; ++i) {
    // Mostly a shared start, so that the texts part late and in any word.
    std::string t = rnd(2) ? "bench.group." : "";
    for (uint32_t n = rnd(20); n > 0; --n) t += edges[rnd(static_cast<uint32_t>(edges.size()))];
    texts.push_back(t);
    if (rnd(3) == 0)
      texts.push_back(dos::upper_ascii(t));
  }
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      ASSERT_EQ(sign(folded_compare(a, b)), sign(dos::compare_nocase(a, b)))
          << '"' << a << "\" \"" << b << '"';
      // Both orders of a name and the next one from one pass.
      FollowOrder order = follow_order(a, b);
      ASSERT_EQ(order.bytes, a <= b) << '"' << a << "\" \"" << b << '"';
      ASSERT_EQ(order.folded, dos::compare_nocase(b, a) >= 0) << '"' << a << "\" \"" << b << '"';
    }
  }
}

}  // namespace
