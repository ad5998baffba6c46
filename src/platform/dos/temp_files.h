// Temporary files of the run, removed at the latest when the process ends
// through proc::end_process, so that a dropped call leaves none behind.
#pragma once

#include <string>

namespace dos {

// Notes a temporary file that this run has created.
void keep_temp_file(const std::string& dosPath);
// Removes it now and forgets it: 0, or -1 when it could not be removed.
int drop_temp_file(const std::string& dosPath);

}  // namespace dos
