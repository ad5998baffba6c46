// Where a group's articles lie in INN's tradspool tree, as a host path and
// as the DOS path the reader's DIR field holds.
#pragma once

#include <string>

namespace inn {

struct SpoolPlace {
  std::string dosPath;   // e.g. "N:\comp\lang\c"
  bool present = false;  // the directory exists (INN makes it with the first article)
};

// The group's directory: its dotted name as path components below the spool
// root. A component is taken as it is on disk, exactly or else with other
// letter case (a-z folded), so the DOS path names the directory that is
// there. Returns 0, or -1 with the reason in why for a name with an empty,
// "." or ".." component.
int spool_place(const std::string& spoolRoot, const std::string& dosRoot, const std::string& group,
                SpoolPlace& place, std::string& why);

}  // namespace inn
