// The record layer of a dBASE III table: header and field descriptors checked
// against the file, records read on demand.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbf_read_file.h"

namespace dbase {

struct DbfField {
  std::string name;  // as stored, up to the first NUL
  // The name with a-z folded, zero-padded, its length in the last byte:
  // field() compares two words a field.
  std::array<uint64_t, 2> folded{};
  char type = 'C';
  int length = 0;
  int decimals = 0;
  int offset = 0;  // within the record, after the deletion flag
};

class DbfFile {
 public:
  // 0, or -1 when the file is missing, truncated, or its header, descriptors
  // and sizes disagree with each other or with the file.
  int open(const std::string& hostPath);
  void close();
  bool is_open() const { return file_.is_open(); }

  // Records that are really present: the header's count or what the file
  // holds, whichever is smaller.
  long record_count() const { return records_; }
  // Field number by name (a-z folded), or -1.
  int field(std::string_view name) const;
  const DbfField* field_at(int f) const;
  int field_count() const { return static_cast<int>(fields_.size()); }

  // Reads record recno (from 1) into buf, deletion flag first. 0, or -1 when
  // it does not exist or cannot be read.
  int read_record(long recno, std::string& buf) const;
  // Record recno in place when it lies in one read buffer, valid until the
  // next read of a table or index file, with how many records from it on
  // lie whole in place (one or more); empty when read_record must copy it
  // (or would fail).
  std::string_view peek_records(long recno, long& count) const {
    if (recno < 1 || recno > records_)
      return {};
    long inPlace = 0;
    const unsigned char* p =
        file_.peek_more(headerLength_ + (recno - 1) * recordLength_, recordLength_, inPlace);
    if (p == nullptr)
      return {};
    count = std::min(inPlace / recordLength_, records_ - recno + 1);
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(recordLength_)};
  }
  // Whether read_record would give a live record (one not marked deleted),
  // reading only what decides it: its deletion mark, and whether the rest
  // of it can be read.
  bool record_live(long recno) const;

 private:
  ReadFile file_;
  std::vector<DbfField> fields_;
  long records_ = 0;
  long headerLength_ = 0;
  long recordLength_ = 0;
};

}  // namespace dbase
