// Filing articles as numbered files in a directory.
#pragma once

#include <string>

// The highest number among the directory's all-digit file names (0: none).
long highest_number(const std::string& dir);

// Stores the data as the first free number from `first` on, never replacing
// a file: the number taken, or -1 (with a message in err).
long store_numbered(const std::string& dir, long first, const std::string& data, std::string& err);
