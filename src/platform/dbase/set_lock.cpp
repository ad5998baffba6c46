// flock, shared, on the lock file beside a table set.
#include "platform/dbase/set_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos/drives.h"
#include "platform/dos/process.h"

namespace dbase {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

SetLock::~SetLock() {
  if (fd_ >= 0 && !proc::ending())
    ::close(fd_);
}

void SetLock::set_path(const std::string& dosPath) {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  dosPath_ = dosPath;
  hostPath_.clear();
}

bool SetLock::open_file() {
  if (fd_ >= 0)
    return true;
  if (dosPath_.empty())
    return false;
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  if (!hostPath_.empty()) {
    fd_ = ::open(hostPath_.c_str(), kFlags);
    return fd_ >= 0;
  }
  // The path as spelled first, as the table's own files are opened; the
  // name found is kept, since the file may come later, with the first
  // writer.
  if (!dos::exact_host_path(dosPath_, hostPath_))
    return false;
  fd_ = ::open(hostPath_.c_str(), kFlags);
  if (fd_ < 0) {
    std::string resolved = dos::resolve(dosPath_);
    if (!resolved.empty() && resolved != hostPath_) {
      fd_ = ::open(resolved.c_str(), kFlags);
      if (fd_ >= 0)
        hostPath_ = resolved;
    }
  }
  return fd_ >= 0;
}

void SetLock::hold() {
  if (depth_++ > 0 || !open_file())
    return;
  // Tries without blocking, so that a writer that never lets go cannot hang
  // the reader: after a while it reads as it would without a lock.
  const auto deadline = Clock::now() + kPatience;
  while (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  locked_ = true;
}

void SetLock::release() {
  if (depth_ == 0 || --depth_ > 0)
    return;
  if (locked_)
    ::flock(fd_, LOCK_UN);
  locked_ = false;
}

}  // namespace dbase
