// The line that marks each part with its section number and the part count,
// outside the encoded data, so that a decoder can put parts back in order.
#pragma once

#include <string>
#include <string_view>

namespace uu {

struct Section {
  int number = 0;  // from 1
  int count = 0;
};

// "section 2 of 5 of file PROG.ZIP"
std::string section_line(int number, int count, const std::string& name);

// True when the line is such a marker with 1 <= number <= count.
bool parse_section_line(std::string_view line, Section& out);

}  // namespace uu
