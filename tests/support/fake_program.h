// Stand-ins for the outside programs the reader runs: shell scripts, and the
// PATH that finds them first.
#pragma once

#include <string>

namespace tptest {

// Writes "#!/bin/sh", a line end and body to hostPath and makes it executable.
void write_script(const std::string& hostPath, const std::string& body);

// Puts dir in front of PATH for as long as it lives.
class PathGuard {
 public:
  explicit PathGuard(const std::string& dir);
  ~PathGuard();
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  std::string old_;
};

}  // namespace tptest
