// Writing a whole text to an open file descriptor.
#pragma once

#include <string>

namespace uu {

// Writes all of data, going on after interrupted and short writes. False on
// a write error.
bool write_all(int fd, const std::string& data);

}  // namespace uu
