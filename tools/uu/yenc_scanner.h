// Finds the yEnc blocks in a file's text: "=ybegin", an optional "=ypart",
// the escaped data lines and "=yend", with everything around them skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uu {

struct YencPiece {
  int part = 0;  // 0: a single-part binary
  int total = 0;
  long long size = -1;  // of the whole file, from =ybegin
  std::string name;     // the rest of the =ybegin line, as it stands
  long long begin = 0;  // from =ypart, counted from 1
  long long end = 0;
  std::string data;  // decoded bytes
  bool hasEnd = false;
  long long endSize = -1;  // from =yend: the bytes of this part
  bool hasPcrc = false;
  uint32_t pcrc = 0;
  bool hasCrc = false;
  uint32_t crc = 0;
};

std::vector<YencPiece> scan_yenc(std::string_view text);

// Appends the bytes of one data line: '=' escapes the next character, CR and
// LF are not data.
void decode_yenc_line(std::string_view line, std::string& out);

}  // namespace uu
