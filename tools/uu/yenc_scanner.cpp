// Finds the yEnc blocks in a file's text.
#include "uu/yenc_scanner.h"

#include <charconv>

namespace uu {
namespace {

// Walks the text line by line and turns each =ybegin block into a YencPiece. A flag tells whether
// a block is open; while it is, lines go to the last piece, either as =ypart or =yend fields or as
// data to decode. Fields that are absent or malformed leave the defaults in place, which is how
// the assembler tells "not stated" from a real value.
std::string_view trim_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

// The value of "key=" among the blank-separated words before `stop` (the
// name, which may hold blanks, is last); empty when it is not there.
std::string_view keyword(std::string_view line, std::string_view key) {
  std::size_t at = 0;
  while ((at = line.find(key, at)) != std::string_view::npos) {
    // The key must start a word, so that "crc32=" is not found inside "pcrc32=".
    if (at == 0 || line[at - 1] == ' ') {
      std::size_t start = at + key.size();
      std::size_t end = line.find(' ', start);
      return line.substr(start, end == std::string_view::npos ? end : end - start);
    }
    at += key.size();
  }
  return {};
}

bool number_of(std::string_view text, long long& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be digits: "12x", an empty word and an overflowing number are all turned
  // down.
  return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool hex_of(std::string_view text, uint32_t& value) {
  // Some encoders write "0x" or fewer than eight digits.
  if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")
    text.remove_prefix(2);
  if (text.empty() || text.size() > 8)
    return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

void read_number(std::string_view line, std::string_view key, long long& value) {
  long long v = 0;
  if (number_of(keyword(line, key), v))
    value = v;
}

void read_int(std::string_view line, std::string_view key, int& value) {
  long long v = 0;
  // The limit keeps the value within int and also bounds the assembler's loop over part numbers.
  if (number_of(keyword(line, key), v) && v <= 1000000)
    value = static_cast<int>(v);
}

YencPiece parse_begin(std::string_view line) {
  YencPiece piece;
  std::string_view head = line;
  std::size_t name = line.find(" name=");
  if (name != std::string_view::npos) {
    // Cutting the line here keeps a name such as "a size=5" from supplying a field.
    head = line.substr(0, name);
    // Blanks around the name are the encoder's, not the name's.
    std::string_view value = trim_end(line.substr(name + 6));
    piece.name = std::string(value);
  }
  read_int(head, "part=", piece.part);
  read_int(head, "total=", piece.total);
  read_number(head, "size=", piece.size);
  return piece;
}

void parse_end(std::string_view line, YencPiece& piece) {
  piece.hasEnd = true;
  read_number(line, "size=", piece.endSize);
  piece.hasPcrc = hex_of(keyword(line, "pcrc32="), piece.pcrc);
  piece.hasCrc = hex_of(keyword(line, "crc32="), piece.crc);
}

}  // namespace

void decode_yenc_line(std::string_view line, std::string& out) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\r' || c == '\n')
      continue;
    if (c == '=') {
      if (++i == line.size())
        break;  // a lone "=" at the line end escapes nothing
      // An escaped character is shifted by 64 as well as 42, modulo 256: "=@" gives 64 - 64 - 42,
      // which wraps to 214. A plain "k" (107) gives 65.
      c = static_cast<unsigned char>(static_cast<unsigned char>(line[i]) - 64);
    }
    out += static_cast<char>(static_cast<unsigned char>(c - 42));
  }
}

std::vector<YencPiece> scan_yenc(std::string_view text) {
  std::vector<YencPiece> pieces;
  bool inData = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view bare = trim_end(line);
    // Tested before the flag, so a new =ybegin inside an open block starts another piece and
    // leaves the earlier one without hasEnd.
    if (bare.substr(0, 8) == "=ybegin ") {
      pieces.push_back(parse_begin(bare));
      inData = true;
    } else if (!inData) {
      continue;
    } else if (bare.substr(0, 7) == "=ypart ") {
      YencPiece& piece = pieces.back();
      read_number(bare, "begin=", piece.begin);
      read_number(bare, "end=", piece.end);
    } else if (bare.substr(0, 6) == "=yend " || bare == "=yend") {
      parse_end(bare, pieces.back());
      inData = false;
    } else {
      // Takes the untrimmed line, because a blank or tab at its end is data too: a blank (32)
      // decodes to 246.
      decode_yenc_line(line, pieces.back().data);
    }
  }
  return pieces;
}

}  // namespace uu
