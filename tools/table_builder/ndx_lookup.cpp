// One descent of an NDX B-tree: at each interior block the first entry whose
// key is not below the one sought (each carries its child's largest key),
// else the right-most child.
#include "table_builder/ndx_lookup.h"

#include <fcntl.h>
#include <unistd.h>

namespace tables {
namespace {

constexpr size_t kBlock = 512;
constexpr int kMostLevels = 32;  // far more than any table of 32-bit records

uint32_t u32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

unsigned u16(const unsigned char* p) {
  return p[0] | (p[1] << 8);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool read_block(int fd, uint32_t block, unsigned char* buf) {
  return pread(fd, buf, kBlock, static_cast<off_t>(block) * kBlock) == static_cast<ssize_t>(kBlock);
}

}  // namespace

int ndx_lookup(const std::string& path, const std::string& key, uint32_t& recno, std::string& err) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  unsigned char buf[kBlock];
  if (fd.get() < 0 || !read_block(fd.get(), 0, buf)) {
    err = "cannot read " + path;
    return -1;
  }
  uint32_t block = u32(buf);
  size_t keyLength = u16(buf + 12);
  size_t entry = u16(buf + 18);
  if (keyLength < 1 || keyLength > 100 || u16(buf + 16) != 0 || entry < keyLength + 8 ||
      4 + entry > kBlock) {
    err = path + " is no character index of this layout";
    return -1;
  }
  std::string want = key.substr(0, keyLength);
  want.resize(keyLength, ' ');
  for (int level = 0; level < kMostLevels; ++level) {
    if (block == 0 || !read_block(fd.get(), block, buf)) {
      err = path + " is damaged";
      return -1;
    }
    size_t count = u16(buf);
    const unsigned char* first = buf + 4;
    bool leaf = u32(first) == 0;
    // An interior block's right-most slot holds only its child.
    if (4 + count * entry + (leaf ? 0 : 4) > kBlock) {
      err = path + " is damaged";
      return -1;
    }
    size_t i = 0;
    for (; i < count; ++i) {
      const unsigned char* e = first + i * entry;
      int cmp = want.compare(0, keyLength, reinterpret_cast<const char*>(e + 8), keyLength);
      if (cmp <= 0) {
        if (leaf && cmp < 0)
          return 1;
        break;
      }
    }
    if (leaf) {
      if (i == count)
        return 1;
      recno = u32(first + i * entry + 4);
      return 0;
    }
    block = u32(first + i * entry);
  }
  err = path + " is damaged";
  return -1;
}

}  // namespace tables
