// The group list's order: texts compared with a-z folded onto A-Z, then as
// unsigned bytes; a text that ends first is the smaller.
#pragma once

#include <string_view>

// Below zero, zero or above zero, as dos::compare_nocase, eight bytes a step.
int folded_compare(std::string_view a, std::string_view b);

// Whether `b` may follow `a` in byte order (a <= b) and in the list's order
// (b not before a), from one pass over the bytes they share.
struct FollowOrder {
  bool bytes = true;
  bool folded = true;
};
FollowOrder follow_order(std::string_view a, std::string_view b);
