// Stand-ins for the outside programs the reader runs.
#include "support/fake_program.h"

#include <sys/stat.h>

#include <cstdlib>

#include "support/run_reader.h"

namespace tptest {

// Writes executable shell scripts and lets a guard put their directory first in PATH.
void write_script(const std::string& hostPath, const std::string& body) {
  write_file(hostPath, "#!/bin/sh\n" + body);
  ::chmod(hostPath.c_str(), 0755);
}

PathGuard::PathGuard(const std::string& dir) {
  const char* old = std::getenv("PATH");
  // Without a PATH, the scripts still need the system directories to find ordinary tools.
  old_ = old ? old : "/usr/bin:/bin";
  ::setenv("PATH", (dir + ":" + old_).c_str(), 1);
}

PathGuard::~PathGuard() {
  ::setenv("PATH", old_.c_str(), 1);
}

}  // namespace tptest
