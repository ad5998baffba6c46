// Small text helpers for the INN bridge's line-oriented files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inn {

// Whole file into text; 0 or -1.
int read_whole_file(const std::string& path, std::string& text);

// Lines without their LF or CR LF ends; a last line without an end counts.
std::vector<std::string> split_lines(std::string_view text);

// Words split at blanks and tabs.
std::vector<std::string> split_words(std::string_view line);

// Decimal digits only, value in out (no sign, at most 18 digits).
bool parse_unsigned(std::string_view text, long long& out);

}  // namespace inn
