// Reads and checks a dBASE III table header; records are read on demand.
#include "platform/dbase/dbf_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dbase/dbf_bytes.h"
#include "platform/dos/ascii_case.h"

namespace dbase {
namespace {

// Turns the bytes of a table file into a checked field list and a record count, which the record
// functions then rely on. open() reads the fixed part, then the whole header, and accepts it only
// if the descriptors end properly and their lengths add up to the record length. field() and
// field_at() work on that list alone, while read_record() and record_live() compute a record's
// position from the two header lengths and read through file_.
constexpr long kHeaderFixed = 32;
constexpr long kDescriptor = 32;
constexpr unsigned char kHeaderEnd = 0x0D;
// Field names end at the first NUL of their 11 bytes.
constexpr std::size_t kNameBytes = 11;

// `name` (at most kNameBytes) folded for DbfFile::field().
std::array<uint64_t, 2> fold_name(std::string_view name) {
  unsigned char bytes[16] = {};
  for (std::size_t i = 0; i < name.size(); ++i)
    bytes[i] = static_cast<unsigned char>(dos::upper_ascii(name[i]));
  // Bytes 11 to 14 stay zero. The length keeps a looked-up name with a trailing NUL from matching
  // the shorter stored name.
  bytes[15] = static_cast<unsigned char>(name.size());
  std::array<uint64_t, 2> words;
  std::memcpy(words.data(), bytes, sizeof bytes);
  return words;
}

}  // namespace

int DbfFile::open(const std::string& hostPath) {
  close();
  if (file_.open(hostPath) != 0)
    return -1;
  // Every refusal after the file is open goes through close(), so no partly filled field list or
  // open file is left behind.
  auto fail = [this] {
    close();
    return -1;
  };
  unsigned char head[kHeaderFixed];
  if (!file_.read_at(0, head, kHeaderFixed))
    return fail();
  long count = static_cast<long>(get_u32(head + 4));
  headerLength_ = get_u16(head + 8);
  recordLength_ = get_u16(head + 10);
  if (headerLength_ < kHeaderFixed + 1 || headerLength_ > file_.size() || recordLength_ < 1) {
    return fail();
  }
  std::string header(static_cast<size_t>(headerLength_), '\0');
  if (!file_.read_at(0, header.data(), headerLength_))
    return fail();

  // Descriptors run until the 0x0D that ends them, all inside the header.
  long pos = kHeaderFixed;
  // Starts at 1 for the deletion flag: fields of 10 and 5 bytes get offsets 1 and 11, and
  // recordLength_ must then be 16.
  long sum = 1;
  // dBASE III tables have at most 128 fields.
  fields_.reserve(
      static_cast<size_t>(std::min((headerLength_ - kHeaderFixed) / kDescriptor, 128L)));
  bool ended = false;
  while (pos < headerLength_) {
    if (static_cast<unsigned char>(header[static_cast<size_t>(pos)]) == kHeaderEnd) {
      ended = true;
      break;
    }
    if (pos + kDescriptor > headerLength_)
      break;
    const auto* d = reinterpret_cast<const unsigned char*>(header.data() + pos);
    DbfField f;
    size_t n = 0;
    while (n < kNameBytes && d[n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(d), n);
    f.folded = fold_name(f.name);
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    f.offset = static_cast<int>(sum);
    sum += f.length;
    fields_.push_back(std::move(f));
    pos += kDescriptor;
  }
  if (!ended || fields_.empty() || sum != recordLength_)
    return fail();

  // Division drops a partial last record: with a 97-byte header, 16-byte records and 200 bytes in
  // the file, 6 are present, even if the header counts 10.
  long present = (file_.size() - headerLength_) / recordLength_;
  records_ = std::min(count, present);
  return 0;
}

void DbfFile::close() {
  file_.close();
  fields_.clear();
  records_ = 0;
  headerLength_ = 0;
  recordLength_ = 0;
}

int DbfFile::field(std::string_view name) const {
  // No stored name is longer.
  if (name.size() > kNameBytes)
    return -1;
  const std::array<uint64_t, 2> want = fold_name(name);
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::array<uint64_t, 2>& f = fields_[i].folded;
    if (f[0] == want[0] && f[1] == want[1])
      return static_cast<int>(i);
  }
  return -1;
}

const DbfField* DbfFile::field_at(int f) const {
  if (f < 0 || f >= field_count())
    return nullptr;
  return &fields_[static_cast<size_t>(f)];
}

int DbfFile::read_record(long recno, std::string& buf) const {
  if (!is_open() || recno < 1 || recno > records_)
    return -1;
  buf.resize(static_cast<size_t>(recordLength_));
  if (!file_.read_at(headerLength_ + (recno - 1) * recordLength_, buf.data(), recordLength_)) {
    buf.clear();
    return -1;
  }
  return 0;
}

bool DbfFile::record_live(long recno) const {
  if (!is_open() || recno < 1 || recno > records_ || recordLength_ <= 0)
    return false;
  long offset = headerLength_ + (recno - 1) * recordLength_;
  char mark = 0;
  if (!file_.read_at(offset, &mark, 1) || mark == '*')
    return false;
  // The mark alone is not enough, since read_record() also fails when a later chunk of the record
  // cannot be read.
  return file_.readable(offset, recordLength_);
}

}  // namespace dbase
