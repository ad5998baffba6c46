// DOS paths of the group table (c:\news\comp) as host paths, with the
// drives the reader was given.
#pragma once

#include <string>

// Maps through TIDEPOOL_DRIVES when it is set, else drive C is `siteRoot`.
// Each component matches exactly, else ignoring the case of a-z. Empty when
// the drive is not mapped or the path has no drive.
std::string host_path(const std::string& dosPath, const std::string& siteRoot);

// A path below a host directory, each component of `rel` ("waffle/bin/x")
// matched as above.
std::string host_below(const std::string& root, const std::string& rel);
