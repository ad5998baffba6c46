// The names in a host directory, read straight from the system: a C
// library stream would stat the directory first.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dos {

class DirListing {
 public:
  DirListing() = default;
  ~DirListing();
  DirListing(const DirListing&) = delete;
  DirListing& operator=(const DirListing&) = delete;

  // False when `path` cannot be opened as a directory.
  bool open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  // The next name, "." and ".." included; false at the end or on an error.
  // The name stays valid until the next call.
  bool next(std::string_view& name);
  void close();

 private:
  // As much as a stream reads at once. From the heap, as a stream's, whose
  // pages the next allocations use again; the stack would keep them.
  static constexpr std::size_t kBuffer = 32768;
  std::unique_ptr<char[]> buffer_;
  int fd_ = -1;
  std::size_t at_ = 0;
  std::size_t have_ = 0;
};

}  // namespace dos
