// Finds the runs of uuencoded data in a file's text (an article, a saved
// message, an encoder's part file) and skips everything around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uu/section_line.h"

namespace uu {

// One unbroken run of data lines.
struct Piece {
  Section section;  // number 0: the run had no section line before it
  bool hasBegin = false;
  unsigned mode = 0644;
  std::string name;  // as the begin line gives it
  std::string data;  // decoded bytes
  bool hasEnd = false;
};

std::vector<Piece> scan_pieces(std::string_view text);

}  // namespace uu
