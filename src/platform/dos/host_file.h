// A small file named by a host path: what a program outside the DOS drives
// hands the reader (the drop file a BBS package writes for the caller).
#pragma once

#include <string>

namespace dos {

// Reads the whole file into `bytes`: 0; 1 when it holds more than maxBytes
// (`bytes` then holds the first maxBytes); -1 when it cannot be read or is
// no regular file.
int read_host_file(const std::string& hostPath, long maxBytes, std::string& bytes);

}  // namespace dos
