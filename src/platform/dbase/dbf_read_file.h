// A host file opened read-only for positioned reads; the table and index
// readers never write, since the BBS changes those files while we run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dbase/chunk_pool.h"

namespace dbase {

class ReadFile {
 public:
  ReadFile() = default;
  ~ReadFile();
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;

  // 0, or -1 when the file cannot be opened or is not a regular file. The
  // size is taken once here: reads never go beyond it.
  int open(const std::string& hostPath);
  void close();
  bool is_open() const { return fd_ >= 0; }
  long size() const { return size_; }
  // Reads exactly n bytes at offset; false when any of them lies outside the
  // size seen at open or the read comes up short.
  bool read_at(long offset, void* buf, long n) const;
  // Whether read_at of the same bytes would succeed, without copying them.
  bool readable(long offset, long n) const;
  // The n bytes at offset in place when they lie in one chunk, valid until
  // the next read of any table or index file; nullptr when read_at must
  // copy them (or would fail). `keep` as for ChunkPool::get().
  const unsigned char* peek(long offset, long n, bool keep = false) const {
    // A closed file has size 0, so the bounds also rule it out.
    if (offset < 0 || n <= 0 || offset > size_ || n > size_ - offset)
      return nullptr;
    long inChunk = offset & (ChunkPool::kChunk - 1);
    if (inChunk + n > ChunkPool::kChunk)
      return nullptr;
    const ChunkPool::Chunk* c =
        chunk_pool().get(id_, fd_, size_, offset / ChunkPool::kChunk, hint_, keep);
    if (c == nullptr || inChunk + n > c->size)
      return nullptr;
    return reinterpret_cast<const unsigned char*>(c->data + inChunk);
  }
  // As peek(), also where the bytes run on into the chunk after theirs,
  // held in the slot after; with how many bytes from offset on lie in place
  // (n or more).
  const unsigned char* peek_more(long offset, long n, long& inPlace) const {
    if (offset < 0 || n <= 0 || offset > size_ || n > size_ - offset)
      return nullptr;
    long inChunk = offset & (ChunkPool::kChunk - 1);
    const ChunkPool::Chunk* c =
        chunk_pool().get(id_, fd_, size_, offset / ChunkPool::kChunk, hint_);
    if (c == nullptr || inChunk >= c->size)
      return nullptr;
    inPlace = chunk_pool().in_place(c) - inChunk;
    if (inPlace < n)
      return nullptr;
    return reinterpret_cast<const unsigned char*>(c->data + inChunk);
  }

 private:
  const char* chunk(long index, long& size) const;

  int fd_ = -1;
  long size_ = 0;
  uint64_t id_ = 0;  // this open's number in the shared chunk pool
  mutable std::size_t hint_ = SIZE_MAX;
};

}  // namespace dbase
