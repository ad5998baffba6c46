// The shared chunk buffers of the table and index readers.
#include "platform/dbase/chunk_pool.h"

#include <unistd.h>

#include <cerrno>

namespace dbase {

ChunkPool& chunk_pool() {
  static ChunkPool pool;
  return pool;
}

uint64_t ChunkPool::new_file() {
  return ++files_;
}

const ChunkPool::Chunk* ChunkPool::get(uint64_t file, int fd, long fileSize, long index,
                                       std::size_t& hint) {
  ++clock_;
  if (hint < kSlots && slots_[hint].file == file && slots_[hint].index == index) {
    slots_[hint].used = clock_;
    return &slots_[hint];
  }
  std::size_t victim = 0;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Chunk& c = slots_[i];
    if (c.file == file && c.index == index) {
      c.used = clock_;
      hint = i;
      return &c;
    }
    if (c.used < slots_[victim].used)
      victim = i;
  }
  Chunk& c = slots_[victim];
  if (!c.data)
    c.data.reset(new char[kChunk]);
  // Marked empty until it is whole, so that a failed read leaves no half chunk.
  c.file = 0;
  c.index = -1;
  c.used = 0;
  long offset = index * kChunk;
  long n = fileSize - offset < kChunk ? fileSize - offset : kChunk;
  long done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd, c.data.get() + done, static_cast<size_t>(n - done), offset + done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return nullptr;
    done += got;
  }
  c.file = file;
  c.index = index;
  c.size = n;
  c.used = clock_;
  hint = victim;
  return &c;
}

void ChunkPool::drop(uint64_t file) {
  for (Chunk& c : slots_) {
    if (c.file == file) {
      c.file = 0;
      c.index = -1;
      c.used = 0;
    }
  }
}

}  // namespace dbase
