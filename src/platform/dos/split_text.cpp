// Splitting a list setting or a path at its separators.
#include "platform/dos/split_text.h"

namespace dos {

std::vector<std::string> split_text(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (true) {
    std::size_t j = text.find_first_of(separators, i);
    if (j == std::string_view::npos) {
      pieces.emplace_back(text.substr(i));
      return pieces;
    }
    pieces.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
}

}  // namespace dos
