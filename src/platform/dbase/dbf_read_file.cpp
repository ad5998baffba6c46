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

const std::vector<char>* ReadFile::chunk(long index) const {
  auto it = chunks_.find(index);
  if (it != chunks_.end())
    return &it->second;
  if (chunks_.size() >= kMaxChunks)
    chunks_.clear();
  long offset = index * kChunk;
  long n = size_ - offset < kChunk ? size_ - offset : kChunk;
  std::vector<char> data(static_cast<std::size_t>(n));
  long done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, data.data() + done, static_cast<size_t>(n - done), offset + done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return nullptr;
    done += got;
  }
  return &chunks_.emplace(index, std::move(data)).first->second;
}

bool ReadFile::read_at(long offset, void* buf, long n) const {
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  auto* out = static_cast<char*>(buf);
  long done = 0;
  while (done < n) {
    long at = offset + done;
    const std::vector<char>* c = chunk(at / kChunk);
    long inChunk = at % kChunk;
    if (!c || inChunk >= static_cast<long>(c->size()))
      return false;
    long take = static_cast<long>(c->size()) - inChunk;
    if (take > n - done)
      take = n - done;
    std::memcpy(out + done, c->data() + inChunk, static_cast<std::size_t>(take));
    done += take;
  }
  return true;
}

}  // namespace dbase
