// Splitting a list setting or a path at its separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The pieces of `text` between any of the `separators`, empty ones included:
// "a;;b;" gives "a", "", "b", "" and "" gives one empty piece.
std::vector<std::string> split_text(std::string_view text, std::string_view separators);

}  // namespace dos
