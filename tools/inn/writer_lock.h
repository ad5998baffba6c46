// The lock the table's writers share, ".dirscan.lock" beside the tables: a
// sync holds it from reading INN's files to the last rename, a post's update
// of its groups' high-water marks from reading the table to its write, so
// that neither writes over what the other found newer.
#pragma once

#include <string>

namespace inn {

class WriterLock {
 public:
  // Waits for the other writer, at most about a minute.
  explicit WriterLock(const std::string& tablesDir);
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace inn
