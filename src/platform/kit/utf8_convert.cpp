// Text in a declared charset as UTF-8.
#include "platform/kit/utf8_convert.h"

#include "platform/dos/ascii_case.h"
#include "platform/kit/charset_convert.h"
#include "platform/kit/cp437.h"

namespace kit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 at 0x80..0x9F (0: not assigned).
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Where ISO-8859-15 differs from ISO-8859-1.
char32_t latin9(unsigned char b) {
  switch (b) {
    case 0xA4:
      return 0x20AC;
    case 0xA6:
      return 0x0160;
    case 0xA8:
      return 0x0161;
    case 0xB4:
      return 0x017D;
    case 0xB8:
      return 0x017E;
    case 0xBC:
      return 0x0152;
    case 0xBD:
      return 0x0153;
    case 0xBE:
      return 0x0178;
    default:
      return b;
  }
}

enum class Table { kUtf8, kAscii, kLatin1, kLatin9, kCp1252, kCp437, kOther };

// Names match in any case. kOther is no failure yet: convert_to_utf8 still tries those names
// through convert_to_cp437.
Table table_of(std::string_view charset) {
  std::string name = dos::lower_ascii(charset);
  if (name == "utf-8" || name == "utf8")
    return Table::kUtf8;
  if (name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968")
    return Table::kAscii;
  if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "l1" ||
      name == "iso_8859-1")
    return Table::kLatin1;
  if (name == "iso-8859-15" || name == "iso8859-15" || name == "latin-9" || name == "latin9")
    return Table::kLatin9;
  if (name == "windows-1252" || name == "cp1252")
    return Table::kCp1252;
  if (name == "cp437" || name == "ibm437" || name == "437")
    return Table::kCp437;
  return Table::kOther;
}

// The length of a well-formed UTF-8 sequence at i, 0 when there is none.
std::size_t sequence_at(std::string_view s, std::size_t i) {
  auto lead = static_cast<unsigned char>(s[i]);
  // Continuation bytes and the overlong leads 0xC0 and 0xC1 give 0, as does anything from 0xF5 up.
  std::size_t len = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
  if (len <= 1)
    return len;
  // The lead byte alone lets overlong forms such as E0 80 80 and surrogates pass; valid_utf8
  // rejects them.
  if (i + len > s.size() || !valid_utf8(s.substr(i, len)))
    return 0;
  return len;
}

void utf8_to_utf8(std::string_view in, std::string& out) {
  for (std::size_t i = 0; i < in.size();) {
    std::size_t len = sequence_at(in, i);
    if (len == 0) {
      append_utf8(out, kReplacement);
      // Skipping a single byte keeps good text after a broken sequence: E2 82 41 gives two
      // replacements, then "A".
      ++i;
    } else {
      out.append(in.substr(i, len));
      i += len;
    }
  }
}

char32_t code_of(Table table, unsigned char b) {
  if (b < 0x80)
    return b;
  switch (table) {
    case Table::kAscii:
      return kReplacement;
    case Table::kLatin9:
      return latin9(b);
    case Table::kCp1252:
      // Only 0x80 to 0x9F need the table: 0x93 reads index 19, U+201C, while the unassigned 0x81
      // holds 0 and becomes U+FFFD.
      if (b < 0xA0)
        return kWindows1252[b - 0x80] ? kWindows1252[b - 0x80] : kReplacement;
      return b;
    case Table::kCp437:
      return cp437_to_unicode(b);
    // Just kLatin1 arrives here, since convert_to_utf8 handles kUtf8 and kOther before its byte
    // loop.
    default:
      return b;  // ISO-8859-1
  }
}

}  // namespace

std::string cp437_text_to_utf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 4);
  for (char c : in) {
    auto b = static_cast<unsigned char>(c);
    // Bytes below 0x80 bypass the glyph lookup, which would turn byte 0 into a blank.
    append_utf8(out, b < 0x80 ? b : cp437_to_unicode(b));
  }
  return out;
}

// Returns -1 only when convert_to_cp437 refuses the charset, with `out` left empty; malformed
// bytes never fail the call. `out` is cleared before `in` is read, so `in` must not view the same
// string.
int convert_to_utf8(std::string_view in, std::string_view charset, std::string& out) {
  out.clear();
  Table table = table_of(charset);
  if (table == Table::kUtf8) {
    utf8_to_utf8(in, out);
    return 0;
  }
  if (table == Table::kOther) {
    std::string cp437;
    if (convert_to_cp437(in, charset, cp437) != 0)
      return -1;
    out = cp437_text_to_utf8(cp437);
    return 0;
  }
  for (char c : in) append_utf8(out, code_of(table, static_cast<unsigned char>(c)));
  return 0;
}

}  // namespace kit
