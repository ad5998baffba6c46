// Making a directory named by a DOS path.
#pragma once

#include <string>

namespace dos {

// Makes the directory (its parent must exist), for the door's user only.
// 0, or -1 when it cannot be made.
int make_dir(const std::string& dosPath);

}  // namespace dos
