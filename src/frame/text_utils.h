// Small text operations shared by every subsystem.
#pragma once

#include <string>
#include <string_view>

// Removes the blanks (spaces only) at the start of the text.
void strip_leading_spaces(std::string& text);
// Keeps at most n - 1 characters, then removes trailing blanks.
void trim_to(std::string& text, int n);
// Fills with blanks up to width characters and ends the text there.
void pad_to(std::string& text, int width);
// Decimal number as atol reads it: leading white space, optional sign, digits
// up to the first non-digit; no digits give 0. Wraps to 32 bits.
long parse_long(std::string_view text);
