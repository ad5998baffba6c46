// The section marker line of a part.
#include "uu/section_line.h"

#include <charconv>

namespace uu {
namespace {

// Builds and reads the marker line of a part. The parser works from the left: each helper cuts
// what it matched off the view, so the calls must follow the order of the line.
bool take_word(std::string_view& text, std::string_view word) {
  if (text.substr(0, word.size()) != word)
    return false;
  text.remove_prefix(word.size());
  return true;
}

bool take_number(std::string_view& text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data())
    return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

std::string section_line(int number, int count, const std::string& name) {
  return "section " + std::to_string(number) + " of " + std::to_string(count) + " of file " + name;
}

bool parse_section_line(std::string_view line, Section& out) {
  Section s;
  if (!take_word(line, "section ") || !take_number(line, s.number) || !take_word(line, " of ") ||
      !take_number(line, s.count) || !take_word(line, " of file "))
    return false;
  // from_chars takes a minus sign, so "-1" gets this far and is refused here, as is 6 of 5.
  if (s.number < 1 || s.number > s.count)
    return false;
  // Set only now, so a refused line leaves out as it was.
  out = s;
  return true;
}

}  // namespace uu
