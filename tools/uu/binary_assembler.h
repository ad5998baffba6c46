// Puts the pieces of one binary together: in section order when the parts
// carry section lines, else in the order found.
#pragma once

#include <string>
#include <vector>

#include "uu/piece_scanner.h"

namespace uu {

struct Binary {
  std::string name;
  unsigned mode = 0644;
  std::string data;
};

// 0: out holds the whole binary (notes may hold warnings, e.g. a repeated
// section). -1: not complete or not consistent; message says why.
int assemble(const std::vector<Piece>& pieces, Binary& out, std::string& message,
             std::vector<std::string>& notes);

}  // namespace uu
