// Parsing dBASE III table images.
#include "table_builder/dbf_reader.h"

#include <cstring>

namespace tables {
namespace {

// Decodes a dBASE III image held in memory, checking each size against the image before using it.
// parse_dbf reads the fixed header, then the field descriptors, then the records, whose layout
// follows from the descriptors. The two helpers read little-endian numbers without bounds checks,
// so the length test has to come first.
unsigned u16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

unsigned long u32(const std::string& s, size_t at) {
  unsigned long v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

bool parse_dbf(const std::string& image, std::vector<DbfColumn>& fields,
               std::vector<DbfRecord>& records, std::string& err) {
  fields.clear();
  records.clear();
  // 32 bytes of fixed header plus the terminator is the least a header can take.
  if (image.size() < 33) {
    err = "table too short";
    return false;
  }
  unsigned long count = u32(image, 4);
  size_t headerLength = u16(image, 8);
  size_t recordLength = u16(image, 10);
  if (headerLength < 33 || headerLength > image.size()) {
    err = "header length does not fit the file";
    return false;
  }
  // Starts at 1 for the deletion mark in front of each record.
  size_t width = 1;
  for (size_t at = 32; at + 32 <= headerLength && image[at] != 0x0D; at += 32) {
    DbfColumn f;
    // The name need not end in a NUL within its 11 bytes, hence the bounded length.
    f.name = std::string(image.data() + at, strnlen(image.data() + at, 11));
    f.type = image[at + 11];
    f.length = static_cast<unsigned char>(image[at + 16]);
    f.decimals = static_cast<unsigned char>(image[at + 17]);
    if (f.length < 1) {
      err = "field " + f.name + " has no length";
      return false;
    }
    width += static_cast<size_t>(f.length);
    fields.push_back(f);
  }
  if (fields.empty() || width != recordLength) {
    err = "record length does not match the fields";
    return false;
  }
  // Dividing avoids an overflow that count * recordLength could have, and recordLength is at least
  // 2 after the check above. With a 65-byte header, 11-byte records and a 99-byte image, 34 / 11
  // allows 3 records; the spare byte is the end mark.
  if (count > (image.size() - headerLength) / recordLength) {
    err = "record count does not fit the file";
    return false;
  }
  records.reserve(count);
  for (unsigned long r = 0; r < count; ++r) {
    size_t at = headerLength + r * recordLength;
    DbfRecord record;
    record.deleted = image[at] == '*';
    ++at;
    for (const DbfColumn& f : fields) {
      std::string value = image.substr(at, static_cast<size_t>(f.length));
      at += static_cast<size_t>(f.length);
      // A value of blanks alone becomes empty.
      if (f.type == 'N')
        value.erase(0, value.find_first_not_of(' ') == std::string::npos
                           ? value.size()
                           : value.find_first_not_of(' '));
      record.values.push_back(value);
    }
    records.push_back(std::move(record));
  }
  return true;
}

// Compares with exact letter case and returns the first match.
int column_index(const std::vector<DbfColumn>& fields, const std::string& name) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tables
