// The read buffers of all open table and index files: a few chunks, the
// least recently used one reused first, so that loading the group list
// touches the same few buffers whichever file it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dbase {

class ChunkPool {
 public:
  static constexpr long kChunk = 8192;  // a power of two
  // Enough for the upper index levels of a seek to stay while a walk or the
  // records pass through the rest.
  static constexpr std::size_t kSlots = 4;

  struct Chunk {
    uint64_t file = 0;  // 0: holds nothing
    long index = -1;
    long size = 0;
    uint64_t used = 0;
    char* data = nullptr;  // slot i's part of the one buffer
  };

  // A number for an open file that no other open ever gets.
  uint64_t new_file();
  // Chunk `index` of `file` (fd, with `fileSize` bytes seen at its open),
  // read when not held, with the chunks after it when the one before it is
  // held (a walk or records in file order); nullptr when the read fails.
  // `hint` is where the caller found its last chunk, tried first and
  // updated. A chunk asked for with `keep` (an upper index level that a
  // walk comes back to while the leaves stream past) is read alone and
  // stays until another is kept or release_kept(), whatever is read ahead.
  const Chunk* get(uint64_t file, int fd, long fileSize, long index, std::size_t& hint,
                   bool keep = false) {
    ++clock_;
    if (hint < kSlots && slots_[hint].file == file && slots_[hint].index == index) {
      slots_[hint].used = clock_;
      if (keep)
        kept_ = hint;
      return &slots_[hint];
    }
    return find_or_read(file, fd, fileSize, index, hint, keep);
  }
  void release_kept() { kept_ = kSlots; }
  // The bytes in place from the start of c on: its own, and those of the
  // chunks after it in the file that the slots after its own hold, since
  // the slots lie one after another in memory.
  long in_place(const Chunk* c) const {
    long n = c->size;
    for (const Chunk* d = c + 1;
         d < slots_ + kSlots && c->size == kChunk && d->file == c->file && d->index == c->index + 1;
         c = d++)
      n += d->size;
    return n;
  }
  // Forgets the chunks of a closed file.
  void drop(uint64_t file);

 private:
  const Chunk* find_or_read(uint64_t file, int fd, long fileSize, long index, std::size_t& hint,
                            bool keep);
  // Reads chunks index.. into the `run` slots named: how many came whole.
  std::size_t read_run(int fd, long fileSize, long index, const std::size_t* victims,
                       std::size_t run);

  Chunk slots_[kSlots];
  std::unique_ptr<char[]> buffer_;  // kSlots chunks, made at the first read
  uint64_t clock_ = 0;
  uint64_t files_ = 0;
  std::size_t kept_ = kSlots;  // kSlots: none
};

inline ChunkPool& chunk_pool() {
  // Never destroyed: tables closed by static destructors still drop their
  // chunks here.
  static ChunkPool* pool = new ChunkPool;
  return *pool;
}

}  // namespace dbase
