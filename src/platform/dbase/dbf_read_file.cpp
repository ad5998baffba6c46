// Positioned read-only access to a table or index file.
#include "platform/dbase/dbf_read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbase/chunk_pool.h"
#include "platform/dos/process.h"

namespace dbase {
namespace {

// Serves byte ranges of one open file out of the shared chunk pool. open() takes a descriptor, the
// size at that moment and a pool number; read_at() and readable() check a range against that size
// and fetch its chunks through chunk(), which passes hint_ along so that repeated reads find their
// last slot quickly. close() drops the file's chunks from the pool and resets the fields.
constexpr long kChunk = ChunkPool::kChunk;

}  // namespace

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
  // A fresh number for each open, so chunks held under an earlier one cannot match.
  id_ = chunk_pool().new_file();
  return 0;
}

void ReadFile::close() {
  // Read only: at the end of the process the descriptor goes with it.
  if (fd_ >= 0 && !proc::ending())
    ::close(fd_);
  if (id_ != 0)
    chunk_pool().drop(id_);
  fd_ = -1;
  size_ = 0;
  id_ = 0;
  // Not a valid slot, so the next get() searches the slots.
  hint_ = SIZE_MAX;
}

const char* ReadFile::chunk(long index, long& size) const {
  const ChunkPool::Chunk* c = chunk_pool().get(id_, fd_, size_, index, hint_);
  if (!c)
    return nullptr;
  size = c->size;
  return c->data;
}

bool ReadFile::read_at(long offset, void* buf, long n) const {
  // Compares n with size_ - offset, because offset + n could overflow.
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  auto* out = static_cast<char*>(buf);
  long done = 0;
  while (done < n) {
    long at = offset + done;
    long size = 0;
    const char* c = chunk(at / kChunk, size);
    long inChunk = at % kChunk;
    if (!c || inChunk >= size)
      return false;
    // 100 bytes at offset 8150 take 42 from chunk 0, then 58 from chunk 1.
    long take = size - inChunk;
    if (take > n - done)
      take = n - done;
    std::memcpy(out + done, c + inChunk, static_cast<std::size_t>(take));
    done += take;
  }
  return true;
}

bool ReadFile::readable(long offset, long n) const {
  if (fd_ < 0 || offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
    return false;
  // Every chunk the bytes lie in, as read_at would read them.
  for (long at = offset; at < offset + n; at = (at / kChunk + 1) * kChunk) {
    long size = 0;
    const char* c = chunk(at / kChunk, size);
    if (!c || at % kChunk >= size)
      return false;
  }
  return true;
}

}  // namespace dbase
