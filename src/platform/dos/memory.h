// Free memory as DOS reports it, with the reader's large buffers counted
// against TIDEPOOL_FREE_MEMORY while they are held.
#pragma once

#include <cstddef>

namespace dos {

// Bytes free: TIDEPOOL_FREE_MEMORY less the tracked buffers held now, or,
// when the variable is unset, the host's available memory at the first call
// less the tracked buffers taken since.
long free_memory();

// A large buffer of the reader; it counts against free memory while held.
class TrackedBuffer {
 public:
  TrackedBuffer() = default;
  ~TrackedBuffer();
  TrackedBuffer(const TrackedBuffer&) = delete;
  TrackedBuffer& operator=(const TrackedBuffer&) = delete;

  // False (and nothing held) when `bytes` exceed the free memory. The bytes
  // are cleared.
  bool allocate(std::size_t bytes);
  void release();
  char* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace dos
