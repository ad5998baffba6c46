// Puts the parts of one yEnc binary together, in the order of their byte
// ranges whatever the order they came in, and checks sizes and CRCs.
#pragma once

#include <string>
#include <vector>

#include "uu/binary_assembler.h"
#include "uu/yenc_scanner.h"

namespace uu {

// 0: out holds the whole binary. -1: a part is missing or does not check
// out; message names each fault.
int assemble_yenc(const std::vector<YencPiece>& pieces, Binary& out, std::string& message,
                  std::vector<std::string>& notes);

}  // namespace uu
