// The lock beside a group table that readers hold shared while they open the
// set and read its records (DIRSCAN.LCK): writers hold it exclusively while
// they rename new files into place or change a record in place, and only
// that long.
#pragma once

#include <string>

namespace tables {

inline constexpr const char* kSetLockName = "DIRSCAN.LCK";

class ExclusiveSetLock {
 public:
  // Creates the lock file in the host directory when missing and waits for
  // the readers to let go, at most about half a minute.
  explicit ExclusiveSetLock(const std::string& hostDir);
  ~ExclusiveSetLock();
  ExclusiveSetLock(const ExclusiveSetLock&) = delete;
  ExclusiveSetLock& operator=(const ExclusiveSetLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace tables
