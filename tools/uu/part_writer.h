// Writes the part files of one encoding.
#pragma once

#include <string>
#include <vector>

namespace uu {

struct EncodeRequest {
  std::string data;  // the file's bytes
  std::string name;  // for the begin line
  unsigned mode = 0644;
  std::string base;  // part files are base + "1.UUE", ... or base + ".UUE"
  long long linesPerPart = 1000;
  long long headroom = 0;
};

// Writes every part (DOS text: CR LF line ends). 0 done, -1 failed: message
// says why and no part file is left behind. paths gets the files written.
int write_parts(const EncodeRequest& request, std::vector<std::string>& paths,
                std::string& message);

}  // namespace uu
