// Directory names by getdents64 into the listing's own buffer.
#include "platform/dos/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dos {

DirListing::~DirListing() {
  close();
}

bool DirListing::open(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd_ >= 0;
}

void DirListing::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  at_ = have_ = 0;
  buffer_.reset();
}

bool DirListing::next(std::string_view& name) {
  constexpr std::size_t kNameAt = offsetof(struct dirent64, d_name);
  while (fd_ >= 0) {
    if (at_ >= have_) {
      if (!buffer_)
        buffer_.reset(new char[kBuffer]);
      ssize_t got = ::getdents64(fd_, buffer_.get(), kBuffer);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        return false;
      at_ = 0;
      have_ = static_cast<std::size_t>(got);
    }
    const char* entry = buffer_.get() + at_;
    uint64_t ino = 0;
    unsigned short length = 0;
    std::memcpy(&ino, entry + offsetof(struct dirent64, d_ino), sizeof ino);
    std::memcpy(&length, entry + offsetof(struct dirent64, d_reclen), sizeof length);
    if (length <= kNameAt || length > have_ - at_) {
      close();  // a record that does not fit: no more names
      return false;
    }
    at_ += length;
    // Entries of deleted files, passed over as the C library does.
    if (ino == 0)
      continue;
    name = std::string_view(entry + kNameAt, ::strnlen(entry + kNameAt, length - kNameAt));
    return true;
  }
  return false;
}

}  // namespace dos
