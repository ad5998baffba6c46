// Splitting a list setting or a path at its separators.
#include "platform/dos/split_text.h"

namespace dos {

namespace {

// A plain scan: find_first_of searches the set once for every character of
// the text, and the sets here are one or two characters.
std::size_t find_separator(std::string_view text, std::string_view separators, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    for (char s : separators) {
      if (text[i] == s)
        return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> split_text(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (true) {
    std::size_t j = find_separator(text, separators, i);
    if (j == std::string_view::npos) {
      pieces.emplace_back(text.substr(i));
      return pieces;
    }
    pieces.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
}

}  // namespace dos
