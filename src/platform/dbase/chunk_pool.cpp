// The shared chunk buffers of the table and index readers.
#include "platform/dbase/chunk_pool.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace dbase {

uint64_t ChunkPool::new_file() {
  return ++files_;
}

const ChunkPool::Chunk* ChunkPool::find_or_read(uint64_t file, int fd, long fileSize, long index,
                                                std::size_t& hint, bool keep) {
  bool follows = false;
  unsigned ahead = 0;  // bit k: chunk index + k is held
  // The slots but the kept one, least recently used first.
  std::size_t order[kSlots];
  std::size_t n = 0;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Chunk& c = slots_[i];
    if (c.file == file) {
      long d = c.index - index;
      if (d == 0) {
        c.used = clock_;
        hint = i;
        if (keep)
          kept_ = i;
        return &c;
      }
      follows = follows || d == -1;
      if (d > 0 && d < static_cast<long>(kSlots))
        ahead |= 1u << d;
    }
    if (i == kept_)
      continue;
    std::size_t j = n++;
    for (; j > 0 && slots_[order[j - 1]].used > c.used; --j) order[j] = order[j - 1];
    order[j] = i;
  }
  // Reading on from the chunk before: the next ones too, in one call, into
  // all but the most recently used of those slots.
  long chunks = (fileSize + kChunk - 1) / kChunk;
  std::size_t run = 1;
  if (follows && !keep) {
    while (run + 1 < n && index + static_cast<long>(run) < chunks && !((ahead >> run) & 1u)) ++run;
  }
  // In the slots' own order, so that chunks read together lie one after
  // another in memory.
  for (std::size_t k = 1; k < run; ++k) {
    std::size_t slot = order[k], j = k;
    for (; j > 0 && order[j - 1] > slot; --j) order[j] = order[j - 1];
    order[j] = slot;
  }
  // The chunks read whole; those after a short read stay empty.
  run = read_run(fd, fileSize, index, order, run);
  if (run == 0)
    return nullptr;
  for (std::size_t k = 0; k < run; ++k) {
    Chunk& c = slots_[order[k]];
    c.file = file;
    c.used = clock_;
  }
  hint = order[0];
  if (keep)
    kept_ = order[0];
  return &slots_[order[0]];
}

std::size_t ChunkPool::read_run(int fd, long fileSize, long index, const std::size_t* victims,
                                std::size_t run) {
  if (!buffer_) {
    buffer_.reset(new char[kSlots * kChunk]);
    for (std::size_t i = 0; i < kSlots; ++i) slots_[i].data = buffer_.get() + i * kChunk;
  }
  iovec parts[kSlots];
  long total = 0;
  for (std::size_t k = 0; k < run; ++k) {
    Chunk& c = slots_[victims[k]];
    // Marked empty until it is whole, so that a failed read leaves no half
    // chunk.
    c.file = 0;
    c.index = -1;
    c.used = 0;
    long offset = (index + static_cast<long>(k)) * kChunk;
    c.size = fileSize - offset < kChunk ? fileSize - offset : kChunk;
    parts[k] = {c.data, static_cast<size_t>(c.size)};
    total += c.size;
  }
  long done = 0;
  std::size_t first = 0;
  while (done < total) {
    ssize_t got = ::preadv(fd, parts + first, static_cast<int>(run - first), index * kChunk + done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    done += got;
    // Past the parts filled whole; the rest of a part read short.
    auto left = static_cast<size_t>(got);
    while (first < run && left >= parts[first].iov_len) {
      left -= parts[first].iov_len;
      ++first;
    }
    if (first < run) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
      parts[first].iov_len -= left;
    }
  }
  // A file that shrank since its open: what came whole still counts, as it
  // would read alone.
  for (std::size_t k = 0; k < first; ++k) slots_[victims[k]].index = index + static_cast<long>(k);
  return first;
}

void ChunkPool::drop(uint64_t file) {
  if (kept_ < kSlots && slots_[kept_].file == file)
    kept_ = kSlots;
  for (Chunk& c : slots_) {
    if (c.file == file) {
      c.file = 0;
      c.index = -1;
      c.used = 0;
    }
  }
}

}  // namespace dbase
