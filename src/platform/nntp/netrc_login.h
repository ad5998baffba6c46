// The login for a news server from a file in netrc form:
// "machine HOST login USER password SECRET", a "default" entry for every
// other host, "macdef" bodies skipped. The secret never leaves the session
// that sends it.
#pragma once

#include <string>

namespace nntp {

struct Login {
  std::string user;
  std::string password;
};

// 1 with `out` filled when the file has a login for `host` (the first
// matching entry, else the default one), 0 when it has none, -1 when the
// file cannot be read.
int find_netrc_login(const std::string& path, const std::string& host, Login& out);

}  // namespace nntp
