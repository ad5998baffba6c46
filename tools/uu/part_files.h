// The numbered part files that follow one another: BASE1.UUE, BASE2.UUE, ...
#pragma once

#include <string>

namespace uu {

// The file that follows path in its directory (the number before ".UUE" one
// higher, name matched without regard to case); empty when there is none.
std::string next_part_file(const std::string& path);

}  // namespace uu
