// One line of uuencoded data.
#include "uu/uu_line.h"

namespace uu {
namespace {

// Turns bytes into printable text and back, three bytes to four characters of six bits each. The
// decoder checks the alphabet and the length before it appends anything, so a refused line leaves
// the output as it was; the full-line test runs the same decoder on a scratch string.
char sextet(unsigned value) {
  value &= 63;
  return value == 0 ? '`' : static_cast<char>(value + 32);
}

bool in_alphabet(char c) {
  return c >= 0x20 && c <= 0x60;
}

// Blank and "`" both give 0: 32 - 32 is 0, and 96 - 32 is 64, which the mask cuts to 0.
unsigned value_of(char c) {
  return static_cast<unsigned>(c - 32) & 63;
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

}  // namespace

std::string encode_line(const unsigned char* data, int count) {
  std::string text(1, sextet(static_cast<unsigned>(count)));
  for (int i = 0; i < count; i += 3) {
    unsigned a = data[i];
    unsigned b = i + 1 < count ? data[i + 1] : 0;
    unsigned c = i + 2 < count ? data[i + 2] : 0;
    text += sextet(a >> 2);
    // The high bits of a, already sent in the character before, are cut off by the mask in sextet.
    text += sextet((a << 4) | (b >> 4));
    text += sextet((b << 2) | (c >> 6));
    text += sextet(c);
  }
  return text;
}

int decode_line(std::string_view line, std::string& out) {
  line = without_cr(line);
  if (line.empty())
    return -1;
  for (char c : line) {
    if (!in_alphabet(c))
      return -1;
  }
  int count = static_cast<int>(value_of(line[0]));
  // Rounded up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  std::size_t need = static_cast<std::size_t>((count + 2) / 3 * 4);
  std::size_t have = line.size() - 1;
  if (have < need || have > need + 1)
    return -1;
  for (std::size_t i = 0, done = 0; done < static_cast<std::size_t>(count); i += 4) {
    unsigned a = value_of(line[1 + i]), b = value_of(line[2 + i]);
    unsigned c = value_of(line[3 + i]), d = value_of(line[4 + i]);
    unsigned char bytes[3] = {static_cast<unsigned char>((a << 2) | (b >> 4)),
                              static_cast<unsigned char>((b << 4) | (c >> 2)),
                              static_cast<unsigned char>((c << 6) | d)};
    // Padding in the last group is dropped: with a count of 4 the second group adds one byte.
    for (int k = 0; k < 3 && done < static_cast<std::size_t>(count); ++k, ++done)
      out += static_cast<char>(bytes[k]);
  }
  return count;
}

bool is_full_line(std::string_view line) {
  line = without_cr(line);
  std::string scratch;
  return !line.empty() && value_of(line[0]) == kBytesPerLine && decode_line(line, scratch) == 45;
}

}  // namespace uu
