// Article numbers of one group read above its join mark, as ranges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReadRanges {
 public:
  struct Range {
    int32_t first;
    int32_t last;  // first <= last
  };

  // Every number of first..last read, or not read; nothing when first > last.
  void add(int32_t first, int32_t last);
  void remove(int32_t first, int32_t last);
  bool contains(int32_t number) const;
  // True when every number of first..last is read (first > last: true).
  bool covers(int32_t first, int32_t last) const;
  // The highest N >= mark such that every number above mark up to N is read.
  int32_t covered_from(int32_t mark) const;
  // Forgets every number at or below `mark`.
  void drop_through(int32_t mark);

  bool empty() const { return ranges_.empty(); }
  const std::vector<Range>& ranges() const { return ranges_; }

  // "5-9,12,15-20": ascending, one number for a range of one.
  std::string text() const;
  // The ranges of such a text, in any order, overlapping or not; false (and
  // `out` empty) for anything else: no number, a number of 0 or beyond 32
  // bits, a range that runs backwards, a stray character.
  static bool parse(std::string_view text, ReadRanges& out);

 private:
  // Ascending, neither overlapping nor touching.
  std::vector<Range> ranges_;
};
