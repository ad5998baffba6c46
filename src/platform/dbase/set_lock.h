// The lock a table set's writers hold exclusively while they switch or
// change its files: a reader holds it shared while it opens the set and
// reads records, so that it never meets a table of one set with an index of
// another, nor a field half written.
#pragma once

#include <string>

namespace dbase {

class SetLock {
 public:
  SetLock() = default;
  ~SetLock();
  SetLock(const SetLock&) = delete;
  SetLock& operator=(const SetLock&) = delete;

  // The lock file, a DOS path; nothing is opened yet.
  void set_path(const std::string& dosPath);
  // Holds shared; holds nest, the outermost one locks. A set without a lock
  // file has no writer that takes it: then nothing is held. A writer that
  // keeps it longer than a few seconds is not waited for further.
  void hold();
  void release();

  class Scope {
   public:
    explicit Scope(SetLock& lock) : lock_(lock) { lock_.hold(); }
    ~Scope() { lock_.release(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SetLock& lock_;
  };

 private:
  bool open_file();

  std::string dosPath_;
  std::string hostPath_;
  int fd_ = -1;
  int depth_ = 0;
  bool locked_ = false;
};

}  // namespace dbase
