// One line of uuencoded data: a length character and the bytes, three to
// four characters.
#pragma once

#include <string>
#include <string_view>

namespace uu {

// Bytes on a full line; its text is 61 characters.
constexpr int kBytesPerLine = 45;

// The text of a line holding count (0..45) bytes, without line end. Zero
// sextets are written as "`" so that no line ends in blanks.
std::string encode_line(const unsigned char* data, int count);

// Appends the bytes of a data line to out and returns their count (0 for the
// closing "`" line), or -1 when the line is no uuencoded data. A trailing CR
// is ignored, and so is one check character after the data.
int decode_line(std::string_view line, std::string& out);

// A line of 45 bytes: how a piece of data is recognised after headers.
bool is_full_line(std::string_view line);

}  // namespace uu
