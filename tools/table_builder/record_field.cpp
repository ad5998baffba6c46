// In-place access to one field of one record of a dBASE III table.
#include "table_builder/record_field.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tables {
namespace {

// Opening checks the header once and keeps it in memory, so find walks the field descriptors
// without touching the file, and read and write compute a byte position from the record number and
// the Place that find filled. open must succeed first: it sets the descriptor, both lengths and
// the record count the others depend on. Reads and writes use absolute offsets, so no file
// position is shared between calls. A write changes neither the header nor an index.
constexpr long kFixed = 32;
constexpr long kDescriptor = 32;

unsigned long u32(const std::string& s, size_t at) {
  unsigned long v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

long u16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

bool read_exactly(int fd, char* buf, long n, off_t at) {
  return n >= 0 && pread(fd, buf, static_cast<size_t>(n), at) == n;
}

}  // namespace

RecordFields::~RecordFields() {
  if (fd_ >= 0)
    close(fd_);
}

int RecordFields::open(const std::string& path, std::string& err) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  header_.assign(kFixed, '\0');
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0 || !read_exactly(fd_, header_.data(), kFixed, 0)) {
    err = "cannot open " + path + " for writing";
    return -1;
  }
  headerLength_ = u16(header_, 8);
  recordLength_ = u16(header_, 10);
  // The header length comes from 16 bits, so this allocates at most 65535 bytes even before the
  // value is checked below.
  header_.resize(static_cast<size_t>(headerLength_ < kFixed ? kFixed : headerLength_));
  // A record needs its deletion flag and at least one byte of data; a length of zero would also
  // divide by zero below.
  if (headerLength_ <= kFixed || recordLength_ < 2 || headerLength_ > st.st_size ||
      !read_exactly(fd_, header_.data(), headerLength_, 0)) {
    err = path + " has a damaged header";
    return -1;
  }
  // Only whole records present in the file count, whatever the header claims: 1200 bytes with a
  // 193-byte header and 100-byte records hold 10, even if the header says 12.
  long fit = (static_cast<long>(st.st_size) - headerLength_) / recordLength_;
  long count = static_cast<long>(u32(header_, 4));
  records_ = count < fit ? count : fit;
  return 0;
}

bool RecordFields::find(const std::string& name, Place& place) const {
  // Offsets are not read but summed from the lengths, starting past the deletion flag: fields of 8
  // and 20 bytes start at 1 and 9, the next at 29.
  long offset = 1;
  for (long at = kFixed; at + kDescriptor <= headerLength_ && header_[at] != 0x0D;
       at += kDescriptor) {
    const char* d = header_.data() + at;
    int length = static_cast<unsigned char>(d[16]);
    if (std::string(d, strnlen(d, 11)) == name) {
      place = {offset, length, d[11]};
      // A field reaching past the record is refused, so that read and write stay out of the
      // following record.
      return offset + length <= recordLength_;
    }
    offset += length;
  }
  return false;
}

bool RecordFields::read(long recno, const Place& place, std::string& value, bool& deleted) const {
  if (recno < 1 || recno > records_)
    return false;
  off_t at = static_cast<off_t>(headerLength_ + (recno - 1) * recordLength_);
  char mark = 0;
  value.assign(static_cast<size_t>(place.length), ' ');
  if (!read_exactly(fd_, &mark, 1, at) ||
      !read_exactly(fd_, value.data(), place.length, at + place.offset))
    return false;
  deleted = mark == '*';
  return true;
}

bool RecordFields::write(long recno, const Place& place, const std::string& value) const {
  auto length = static_cast<size_t>(place.length);
  if (recno < 1 || recno > records_ || value.size() > length)
    return false;
  // The padding overwrites the whole old value: "42" in five characters becomes "   42" for type N
  // and "42   " otherwise.
  std::string cell = place.type == 'N' ? std::string(length - value.size(), ' ') + value
                                       : value + std::string(length - value.size(), ' ');
  off_t at = static_cast<off_t>(headerLength_ + (recno - 1) * recordLength_ + place.offset);
  return pwrite(fd_, cell.data(), length, at) == static_cast<ssize_t>(length);
}

}  // namespace tables
