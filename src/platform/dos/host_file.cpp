// Reading a small host file whole.
#include "platform/dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {
namespace {

// Reads a regular host file into a string up to a size limit, while a guard object closes the
// descriptor whichever return is taken.
class HostFd {
 public:
  explicit HostFd(int fd) : fd_(fd) {}
  ~HostFd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

int read_host_file(const std::string& hostPath, long maxBytes, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before S_ISREG could
  // refuse it.
  HostFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return -1;
    if (n == 0)
      return 0;
    long room = maxBytes - static_cast<long>(bytes.size());
    // With maxBytes 5000, a first read of 4096 leaves room for 904; a file of exactly 5000 bytes
    // still returns 0.
    if (n > room) {
      bytes.append(buf, static_cast<std::size_t>(room));
      return 1;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace dos
