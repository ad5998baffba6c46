// Fields of a dBASE III table read and written in place, one record at a
// time, for tools that change a field of a large table without writing it
// anew.
#pragma once

#include <string>

namespace tables {

class RecordFields {
 public:
  RecordFields() = default;
  ~RecordFields();
  RecordFields(const RecordFields&) = delete;
  RecordFields& operator=(const RecordFields&) = delete;

  // Opens the table for reading and writing and reads its descriptors. 0, or
  // -1 with a message in err.
  int open(const std::string& path, std::string& err);
  // The field's place by name: false when the table has no such field.
  struct Place {
    long offset = 0;  // within the record, after the deletion flag
    int length = 0;
    char type = 'C';
  };
  bool find(const std::string& name, Place& place) const;
  long records() const { return records_; }

  // The field's stored characters of record recno (from 1); false when the
  // record does not exist or cannot be read. `deleted` tells its mark.
  bool read(long recno, const Place& place, std::string& value, bool& deleted) const;
  // Stores value in the field as dbf_image would (N right-aligned); false
  // when it does not fit or cannot be written.
  bool write(long recno, const Place& place, const std::string& value) const;

 private:
  int fd_ = -1;
  std::string path_;
  std::string header_;
  long headerLength_ = 0;
  long recordLength_ = 0;
  long records_ = 0;
};

}  // namespace tables
