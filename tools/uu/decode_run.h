// One run of the decoder: the first file, the numbered files after it while
// the data goes on, the decoded file into the current directory.
#pragma once

#include <string>
#include <vector>

namespace uu {

struct DecodeReport {
  std::string written;             // the name of the decoded file
  std::vector<std::string> read;   // the files read, in order
  std::vector<std::string> notes;  // warnings
  std::string error;               // why nothing was written
};

// 0 done, 1 nothing written (error says why).
int decode_run(const std::string& firstPath, DecodeReport& report);

}  // namespace uu
