// flock, exclusive, on the writers' lock file.
#include "inn/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace inn {

WriterLock::WriterLock(const std::string& tablesDir) {
  std::string path = tablesDir + "/.dirscan.lock";
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0)
    return;
  // A full sync of a large table takes a second or two.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  locked_ = true;
}

WriterLock::~WriterLock() {
  if (fd_ >= 0)
    close(fd_);
}

}  // namespace inn
