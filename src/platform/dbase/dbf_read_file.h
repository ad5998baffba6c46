// A host file opened read-only for positioned reads; the table and index
// readers never write, since the BBS changes those files while we run.
#pragma once

#include <string>
#include <unordered_map>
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

 private:
  // Chunks read since the open: loading the group list seeks over a thousand
  // names through the same index blocks and records.
  static constexpr long kChunk = 8192;
  static constexpr std::size_t kMaxChunks = 512;
  const std::vector<char>* chunk(long index) const;

  int fd_ = -1;
  long size_ = 0;
  mutable std::unordered_map<long, std::vector<char>> chunks_;
};

}  // namespace dbase
