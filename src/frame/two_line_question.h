// The question box with a "Group: %s" line over the question (adding and
// removing groups).
#pragma once

#include <string_view>

// Rows 11 to 14, width the longer text plus one (at least 39), centred;
// reads until y, Y, n or N. 1 yes, 0 no.
int ask_two_line(std::string_view line, std::string_view question);
