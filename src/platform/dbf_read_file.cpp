// Positioned read-only access to a table or index file.
#include "platform/dbf_read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dbase {

// Keeps one descriptor and the size seen at open, which bounds every read; open() closes whatever
// was open before, so an object can be reused.
ReadFile::~ReadFile() {
  close();
}

int ReadFile::open(const std::string& hostPath) {
  close();
  if (hostPath.empty())
    return -1;
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  fd_ = fd;
  size_ = static_cast<long>(st.st_size);
  return 0;
}

void ReadFile::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool ReadFile::read_at(long offset, void* buf, long n) const {
  // Subtracting instead of adding avoids overflow: with size 1000, offset 900 and n 200, 200 > 100
  // fails.
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  auto* out = static_cast<char*>(buf);
  long done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, static_cast<size_t>(n - done), offset + done);
    if (got < 0 && errno == EINTR)
      continue;
    // Zero means the file shrank since open; buf may then be partly filled.
    if (got <= 0)
      return false;
    done += got;
  }
  return true;
}

}  // namespace dbase
