// Read ranges kept sorted and merged, so that a test is one binary search.
#include "groups/read_ranges.h"

#include <algorithm>

namespace {

// A decimal number of 1..INT32_MAX making up all of `digits`.
bool parse_number(std::string_view digits, int32_t& value) {
  if (digits.empty())
    return false;
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return false;
    n = n * 10 + (c - '0');
    if (n > INT32_MAX)
      return false;
  }
  if (n == 0)
    return false;
  value = static_cast<int32_t>(n);
  return true;
}

bool parse_range(std::string_view token, ReadRanges::Range& range) {
  std::size_t dash = token.find('-');
  if (dash == std::string_view::npos) {
    if (!parse_number(token, range.first))
      return false;
    range.last = range.first;
    return true;
  }
  return parse_number(token.substr(0, dash), range.first) &&
         parse_number(token.substr(dash + 1), range.last) && range.first <= range.last;
}

}  // namespace

void ReadRanges::add(int32_t first, int32_t last) {
  if (first > last)
    return;
  // The first range that ends at or after the number before `first`: it and
  // those after it that start by the number after `last` merge.
  auto from = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                               [](const Range& r, int32_t n) { return int64_t{r.last} + 1 < n; });
  auto to = from;
  int32_t lo = first, hi = last;
  while (to != ranges_.end() && int64_t{to->first} <= int64_t{last} + 1) {
    lo = std::min(lo, to->first);
    hi = std::max(hi, to->last);
    ++to;
  }
  from = ranges_.erase(from, to);
  ranges_.insert(from, Range{lo, hi});
}

void ReadRanges::remove(int32_t first, int32_t last) {
  if (first > last)
    return;
  std::vector<Range> kept;
  kept.reserve(ranges_.size() + 1);
  for (const Range& r : ranges_) {
    if (r.last < first || r.first > last) {
      kept.push_back(r);
      continue;
    }
    if (r.first < first)
      kept.push_back({r.first, first - 1});
    if (r.last > last)
      kept.push_back({last + 1, r.last});
  }
  ranges_.swap(kept);
}

bool ReadRanges::contains(int32_t number) const {
  return covers(number, number);
}

bool ReadRanges::covers(int32_t first, int32_t last) const {
  if (first > last)
    return true;
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                             [](const Range& r, int32_t n) { return r.last < n; });
  return it != ranges_.end() && it->first <= first && it->last >= last;
}

int32_t ReadRanges::covered_from(int32_t mark) const {
  if (mark == INT32_MAX || !contains(mark + 1))
    return mark;
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), mark + 1,
                             [](const Range& r, int32_t n) { return r.last < n; });
  return it->last;
}

void ReadRanges::drop_through(int32_t mark) {
  remove(INT32_MIN, mark);
}

std::string ReadRanges::text() const {
  std::string out;
  for (const Range& r : ranges_) {
    if (!out.empty())
      out += ',';
    out += std::to_string(r.first);
    if (r.last != r.first)
      out += '-' + std::to_string(r.last);
  }
  return out;
}

bool ReadRanges::parse(std::string_view text, ReadRanges& out) {
  out.ranges_.clear();
  std::vector<Range> got;
  while (true) {
    std::size_t comma = text.find(',');
    Range r{};
    if (!parse_range(text.substr(0, comma), r))
      return false;
    got.push_back(r);
    if (comma == std::string_view::npos)
      break;
    text.remove_prefix(comma + 1);
  }
  // Sorted first, then merged in one pass: a damaged file of many ranges in
  // no order costs no more than a sound one.
  std::sort(got.begin(), got.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  for (const Range& r : got) {
    if (!out.ranges_.empty() && int64_t{r.first} <= int64_t{out.ranges_.back().last} + 1) {
      out.ranges_.back().last = std::max(out.ranges_.back().last, r.last);
    } else {
      out.ranges_.push_back(r);
    }
  }
  return true;
}
