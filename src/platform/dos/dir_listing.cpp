// Directory entries by getdents64 into the listing's buffer.
#include "platform/dos/dir_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace dos {

// Hands out directory entries from a buffer that getdents64 refills. next_entry walks the records
// between at_ and have_, then fill_next fetches another batch. A buffer is lent after open, which
// drops any earlier one, and before the first entry is read.
DirListing::~DirListing() {
  close();
}

bool DirListing::open(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd_ >= 0;
}

void DirListing::lend(std::span<char> buffer) {
  constexpr std::size_t kAlign = alignof(struct dirent64);
  // With alignment 8, an address 3 past a multiple skips 5 bytes; the outer remainder turns 8 into
  // 0.
  std::size_t skip = (kAlign - reinterpret_cast<std::uintptr_t>(buffer.data()) % kAlign) % kAlign;
  if (buffer.size() < kLendMin + skip)
    return;
  own_.reset();
  data_ = buffer.data() + skip;
  size_ = buffer.size() - skip;
}

void DirListing::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  at_ = have_ = 0;
  own_.reset();
  data_ = nullptr;
  size_ = 0;
}

const struct dirent64* DirListing::end() {
  // Emptied positions and no descriptor make later calls return null again.
  at_ = have_ = 0;
  ::close(fd_);
  fd_ = -1;
  return nullptr;
}

const struct dirent64* DirListing::fill_next() {
  while (fd_ >= 0) {
    if (!data_) {
      own_ = std::make_unique_for_overwrite<char[]>(kBuffer);
      data_ = own_.get();
      size_ = kBuffer;
    }
    ssize_t got = ::getdents64(fd_, data_, size_);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return end();
    at_ = 0;
    have_ = static_cast<std::size_t>(got);
    // A batch of only deleted entries makes next_entry call back here for more.
    if (const struct dirent64* e = next_entry())
      return e;
  }
  return nullptr;
}

bool DirListing::next(std::string_view& name) {
  const struct dirent64* e = next_entry();
  if (!e)
    return false;
  name = std::string_view(e->d_name);
  return true;
}

}  // namespace dos
