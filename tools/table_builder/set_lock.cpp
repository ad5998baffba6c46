// flock, exclusive, on the lock file beside a group table.
#include "table_builder/set_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tables {

ExclusiveSetLock::ExclusiveSetLock(const std::string& hostDir) {
  std::string path = hostDir + "/" + kSetLockName;
  // Readers open it read-only: it must be readable by every user the door
  // runs as.
  fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0)
    return;
  // A reader holds it for a lookup at a time; one that is stopped while it
  // holds it must not stop the writer for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  locked_ = true;
}

ExclusiveSetLock::~ExclusiveSetLock() {
  if (fd_ >= 0)
    close(fd_);
}

}  // namespace tables
