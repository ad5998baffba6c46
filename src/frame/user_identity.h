// Who the caller is, from the command line (or the drop file) and the site's
// USER directory.
#pragma once

#include <cstdint>
#include <string>

struct UserIdentity {
  std::string loginName;
  int32_t userGroup = 0;
  int32_t accessLevel = 0;
  std::string realName = ".. noname ..";  // at most 79 characters
  std::string userDir;                    // userRoot + "\" + loginName, at most 119
  int node = 0;                           // the BBS's node, from a drop file; 0 unknown
};
