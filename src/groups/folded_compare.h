// The group list's order: texts compared with a-z folded onto A-Z, then as
// unsigned bytes; a text that ends first is the smaller.
#pragma once

#include <string_view>

// Below zero, zero or above zero, as dos::compare_nocase, eight bytes a step.
int folded_compare(std::string_view a, std::string_view b);
