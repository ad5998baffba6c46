// An exclusive lock on a file that other copies of the reader replace by
// renaming a new file over it.
#pragma once

#include <string>

namespace dos {

// Held until unlocked or destroyed. The lock is taken on the file itself; a
// writer that renames a new file over it keeps the old one locked, so taking
// the lock checks that the name still names the locked file and tries again
// when it does not.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens the file for reading and writing (created empty when missing and
  // `create` is set) and locks it, waiting at most `waitMs` for another
  // holder. 0 locked; -1 when the file cannot be opened for writing or the
  // lock was not had in time.
  int lock(const std::string& dosPath, bool create, int waitMs = 10000);
  void unlock();
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace dos
