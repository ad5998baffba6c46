// Writing a file beside its target and renaming it into place, so that a
// reader never meets half a file.
#pragma once

#include <string>

namespace tables {

// True when written; false with a message in err (the target is unchanged).
bool replace_file(const std::string& path, const std::string& data, std::string& err);

// The two steps apart, for files that go into place together: the data is
// written to path + ".tmp", then renamed over path. Each false with a
// message in err, the ".tmp" file removed.
bool write_beside(const std::string& path, const std::string& data, std::string& err);
bool move_into_place(const std::string& path, std::string& err);
// Removes what write_beside left.
void discard_beside(const std::string& path);

}  // namespace tables
