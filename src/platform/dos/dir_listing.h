// The entries of a host directory, read straight from the system: a C
// library stream would stat the directory first.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dos {

class DirListing {
 public:
  // The least room a lent buffer must have, once aligned for entries.
  static constexpr std::size_t kLendMin = 4096;

  DirListing() = default;
  ~DirListing();
  DirListing(const DirListing&) = delete;
  DirListing& operator=(const DirListing&) = delete;

  // False when `path` cannot be opened as a directory.
  bool open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  // The open directory, for lookups relative to it.
  int fd() const { return fd_; }
  // Entries read into `buffer` instead of a buffer of the listing's own,
  // when it has room for some: a caller about to fill a large buffer anyway
  // lends it, so that the listing touches no memory of its own.
  void lend(std::span<char> buffer);
  // The next entry, "." and ".." included, its name NUL-terminated; null at
  // the end or on an error. Valid until the next call.
  const struct dirent64* next_entry() {
    // The records as the system wrote them, one after another.
    while (at_ < have_) {
      const auto* e = reinterpret_cast<const struct dirent64*>(data_ + at_);
      at_ += e->d_reclen;
      // Entries of deleted files, passed over as the C library does.
      if (e->d_ino != 0)
        return e;
    }
    return fill_next();
  }
  // The next name, as next_entry.
  bool next(std::string_view& name);
  void close();

 private:
  const struct dirent64* fill_next();
  const struct dirent64* end();

  // As much as a stream reads at once. From the heap, as a stream's, whose
  // pages the next allocations use again; the stack would keep them.
  static constexpr std::size_t kBuffer = 32768;
  std::unique_ptr<char[]> own_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  int fd_ = -1;
  std::size_t at_ = 0;
  std::size_t have_ = 0;
};

}  // namespace dos
