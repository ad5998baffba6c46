// flock on the file, re-checked against its name after every wait.
#include "platform/dos/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;

bool same_file(int fd, const std::string& host) {
  struct stat held;
  struct stat named;
  if (::fstat(fd, &held) != 0 || ::lstat(host.c_str(), &named) != 0)
    return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Non-blocking tries, so that a holder that never lets go cannot hang us.
bool take(int fd, Clock::time_point deadline) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR)
      return false;
    if (Clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

FileLock::~FileLock() {
  unlock();
}

int FileLock::lock(const std::string& dosPath, bool create, int waitMs) {
  unlock();
  if (fault::take_open_fault(dosPath))
    return -1;
  std::string host = resolve(dosPath);
  if (host.empty())
    return -1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
  while (true) {
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0)
      return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !take(fd, deadline)) {
      ::close(fd);
      return -1;
    }
    if (same_file(fd, host)) {
      fd_ = fd;
      return 0;
    }
    // Replaced while we waited: lock the file that is there now.
    ::close(fd);
    if (Clock::now() >= deadline)
      return -1;
  }
}

void FileLock::unlock() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace dos
