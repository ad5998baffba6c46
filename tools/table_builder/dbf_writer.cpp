// Lays out dBASE III table files.
#include "table_builder/dbf_writer.h"

#include <ctime>

namespace tables {
namespace {

// Builds a complete dBASE III file in a string: the layout is checked first, then the header is
// filled in by offset and the records are appended. Numbers go in low byte first through the two
// put helpers, which overwrite bytes that must already exist. cell gives every value exactly its
// field's width, which keeps the records at the length the header states.
void put_u16(std::string& out, size_t at, unsigned v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put_u32(std::string& out, size_t at, unsigned long v) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// With length 5 the N value "42" becomes three blanks and "42"; with length 4 the C value "abcdef"
// becomes "abcd". A number too wide is starred out, since cutting it would leave a different
// number.
std::string cell(const DbfColumn& f, const std::string& value) {
  size_t len = static_cast<size_t>(f.length);
  if (f.type == 'N') {
    if (value.size() > len)
      return std::string(len, '*');
    return std::string(len - value.size(), ' ') + value;
  }
  std::string out = value.substr(0, len);
  out.resize(len, ' ');
  return out;
}

}  // namespace

DbfDate today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// A successful image holds at least a header, so an empty result is a clear sign of failure.
std::string dbf_image(const std::vector<DbfColumn>& fields, const std::vector<DbfRecord>& records,
                      const DbfDate& date, std::string& err) {
  size_t recordLength = 1;
  for (const auto& f : fields) {
    if (f.name.empty() || f.name.size() > 10 || f.length < 1 || f.length > 254) {
      err = "field \"" + f.name + "\" cannot be written";
      return {};
    }
    recordLength += static_cast<size_t>(f.length);
  }
  // Two fields give 32 + 64 + 1 = 97 bytes. Both lengths are stored in 16 bits, hence the limit
  // below.
  size_t headerLength = 32 + 32 * fields.size() + 1;
  if (fields.empty() || headerLength > 0xFFFF || recordLength > 0xFFFF) {
    err = "table layout too large or empty";
    return {};
  }
  // The zero fill also pads the names: at most 10 characters leave a NUL in the 11-byte slot.
  std::string out(headerLength, '\0');
  out[0] = 0x03;
  out[1] = static_cast<char>(date.year % 100);
  out[2] = static_cast<char>(date.month);
  out[3] = static_cast<char>(date.day);
  put_u32(out, 4, records.size());
  put_u16(out, 8, static_cast<unsigned>(headerLength));
  put_u16(out, 10, static_cast<unsigned>(recordLength));
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t at = 32 + 32 * i;
    out.replace(at, fields[i].name.size(), fields[i].name);
    out[at + 11] = fields[i].type;
    out[at + 16] = static_cast<char>(fields[i].length);
    out[at + 17] = static_cast<char>(fields[i].decimals);
  }
  out[headerLength - 1] = 0x0D;
  out.reserve(headerLength + records.size() * recordLength + 1);
  for (const auto& r : records) {
    out += r.deleted ? '*' : ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      out += cell(fields[i], i < r.values.size() ? r.values[i] : std::string());
    }
  }
  out += '\x1A';
  return out;
}

}  // namespace tables
