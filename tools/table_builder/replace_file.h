// Writing a file beside its target and renaming it into place, so that a
// reader never meets half a file.
#pragma once

#include <string>

namespace tables {

// True when written; false with a message in err (the target is unchanged).
bool replace_file(const std::string& path, const std::string& data, std::string& err);

}  // namespace tables
