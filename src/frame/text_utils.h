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
// Folds a-z onto A-Z (and the reverse); nothing else changes.
char upper_ascii(char c);
char lower_ascii(char c);
std::string upper_ascii(std::string_view text);
std::string lower_ascii(std::string_view text);
// Case-insensitive comparison (a-z folded, then unsigned bytes) over at most
// n characters; a text that ends first is the smaller.
int compare_nocase(std::string_view a, std::string_view b, std::size_t n = std::string_view::npos);
// Decimal number as atol reads it: leading white space, optional sign, digits
// up to the first non-digit; no digits give 0. Wraps to 32 bits.
long parse_long(std::string_view text);
