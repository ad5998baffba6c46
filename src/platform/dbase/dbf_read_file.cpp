// Positioned read-only access to a table or index file.
#include "platform/dbase/dbf_read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dbase {

ReadFile::~ReadFile() {
  close();
}

int ReadFile::open(const std::string& hostPath) {
  close();
  if (hostPath.empty())
    return -1;
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  fd_ = fd;
  size_ = static_cast<long>(st.st_size);
  return 0;
}

void ReadFile::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  size_ = 0;
  chunks_.clear();
}

const ReadFile::Chunk* ReadFile::chunk(long index) const {
  ++clock_;
  if (last_ < chunks_.size() && chunks_[last_].index == index) {
    chunks_[last_].used = clock_;
    return &chunks_[last_];
  }
  std::size_t victim = 0;
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    if (chunks_[i].index == index) {
      chunks_[i].used = clock_;
      last_ = i;
      return &chunks_[i];
    }
    if (chunks_[i].used < chunks_[victim].used)
      victim = i;
  }
  if (chunks_.size() < kMaxChunks) {
    victim = chunks_.size();
    chunks_.emplace_back();
    chunks_.back().data.reset(new char[kChunk]);
  }
  Chunk& c = chunks_[victim];
  // Marked empty until it is whole, so that a failed read leaves no half chunk.
  c.index = -1;
  long offset = index * kChunk;
  long n = size_ - offset < kChunk ? size_ - offset : kChunk;
  long done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, c.data.get() + done, static_cast<size_t>(n - done), offset + done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return nullptr;
    done += got;
  }
  c.index = index;
  c.size = n;
  c.used = clock_;
  last_ = victim;
  return &c;
}

bool ReadFile::read_at(long offset, void* buf, long n) const {
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  auto* out = static_cast<char*>(buf);
  long done = 0;
  while (done < n) {
    long at = offset + done;
    const Chunk* c = chunk(at / kChunk);
    long inChunk = at % kChunk;
    if (!c || inChunk >= c->size)
      return false;
    long take = c->size - inChunk;
    if (take > n - done)
      take = n - done;
    std::memcpy(out + done, c->data.get() + inChunk, static_cast<std::size_t>(take));
    done += take;
  }
  return true;
}

bool ReadFile::readable(long offset, long n) const {
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  // Every chunk the bytes lie in, as read_at would read them.
  for (long at = offset; at < offset + n; at = (at / kChunk + 1) * kChunk) {
    const Chunk* c = chunk(at / kChunk);
    if (!c || at % kChunk >= c->size)
      return false;
  }
  return true;
}

const unsigned char* ReadFile::peek(long offset, long n) const {
  if (fd_ < 0 || offset < 0 || n <= 0 || offset > size_ || n > size_ - offset)
    return nullptr;
  long inChunk = offset % kChunk;
  if (inChunk + n > kChunk)
    return nullptr;
  const Chunk* c = chunk(offset / kChunk);
  if (!c || inChunk + n > c->size)
    return nullptr;
  return reinterpret_cast<const unsigned char*>(c->data.get() + inChunk);
}

}  // namespace dbase
