// A scratch host tree mapped as DOS drives for the platform tests; puts the
// process working directory and the environment back afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"
#include "support/run_reader.h"

namespace tptest {

// Gives a test its own directory to serve as DOS drives and undoes the process-wide changes when
// it goes. The constructor saves the working directory and four environment variables, map()
// changes some of them and starts the drive layer, and the destructor restores them before
// starting that layer again.
class DosHostTree {
 public:
  // Links are resolved so that root_ compares equal to what getcwd reports inside the tree.
  explicit DosHostTree(const std::string& tag) : root_(real(make_scratch_dir(tag))) {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf))
      savedCwd_ = buf;
    for (const char* name : {"TIDEPOOL_DRIVES", "PATH", "TIDEPOOL_FREE_MEMORY", "TZ"}) {
      const char* v = std::getenv(name);
      // The marker keeps an unset variable apart from one set to an empty string.
      saved_[name] = v ? std::string(v) : std::string("\x01unset");
    }
  }
  ~DosHostTree() {
    for (const auto& [name, value] : saved_) {
      if (value == "\x01unset") {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // A destructor cannot fail a test, and going on would run later tests in the wrong directory.
    if (!savedCwd_.empty() && ::chdir(savedCwd_.c_str()) != 0)
      std::abort();
    dos::fault::clear();
    std::string err;
    // Comes last because it depends on the restored environment and working directory.
    dos::init_drives(err);
  }
  DosHostTree(const DosHostTree&) = delete;
  DosHostTree& operator=(const DosHostTree&) = delete;

  const std::string& root() const { return root_; }
  std::string host(const std::string& rel) const { return root_ + "/" + rel; }

  void dir(const std::string& rel) const { ::mkdir(host(rel).c_str(), 0755); }
  void file(const std::string& rel, const std::string& data = "", bool exec = false) const {
    write_file(host(rel), data);
    if (exec)
      ::chmod(host(rel).c_str(), 0755);
  }
  // Maps the drives and enters `cwdRel` first (host cwd decides the start drive).
  int map(const std::string& drives, const std::string& cwdRel = "") const {
    ::setenv("TIDEPOOL_DRIVES", drives.c_str(), 1);
    // On failure the drives are not initialised again.
    if (::chdir(host(cwdRel).c_str()) != 0)
      return -2;
    std::string err;
    return dos::init_drives(err);
  }

  static std::string real(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
  }
  static std::string cwd() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
  }

 private:
  std::string root_;
  std::string savedCwd_;
  std::map<std::string, std::string> saved_;
};

}  // namespace tptest
