// A host file opened read-only for positioned reads; the table and index
// readers never write, since the BBS changes those files while we run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  // the next read of this file; nullptr when read_at must copy them (or
  // would fail).
  const unsigned char* peek(long offset, long n) const;

 private:
  // A bounded pool of chunks read since the open, the least recently used
  // one reused first: loading the group list seeks over a thousand names
  // through the same upper index blocks, which so stay in memory.
  static constexpr long kChunk = 8192;
  static constexpr std::size_t kMaxChunks = 8;
  struct Chunk {
    long index = -1;
    long size = 0;
    uint64_t used = 0;
    std::unique_ptr<char[]> data;
  };
  const Chunk* chunk(long index) const;

  int fd_ = -1;
  long size_ = 0;
  mutable std::vector<Chunk> chunks_;
  mutable uint64_t clock_ = 0;
  mutable std::size_t last_ = 0;  // the chunk of the last read
};

}  // namespace dbase
