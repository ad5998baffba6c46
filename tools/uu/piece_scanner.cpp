// Finds the runs of uuencoded data in a file's text.
#include "uu/piece_scanner.h"

#include "uu/uu_line.h"

namespace uu {
namespace {

std::string_view trim_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

// "begin 644 NAME": three or four octal digits, one blank, a name. Blanks
// after the name stay in it, for the name check to see.
bool parse_begin(std::string_view line, Piece& piece) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  if (line.substr(0, 6) != "begin ")
    return false;
  line.remove_prefix(6);
  unsigned mode = 0;
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '7') {
    mode = mode * 8 + static_cast<unsigned>(line[digits] - '0');
    ++digits;
  }
  if (digits < 3 || digits > 4 || digits + 1 >= line.size() || line[digits] != ' ')
    return false;
  piece.hasBegin = true;
  piece.mode = mode & 0777u;
  piece.name = std::string(line.substr(digits + 1));
  return true;
}

class Scanner {
 public:
  std::vector<Piece> pieces;

  void line(std::string_view text) {
    if (inData_ && data_line(text))
      return;
    inData_ = false;
    Section s;
    Piece begun;
    if (parse_section_line(trim_end(text), s)) {
      pending_ = s;
    } else if (parse_begin(text, begun)) {
      start(begun);
    } else if (starts_data(text)) {
      start(Piece());
      data_line(text);
    }
  }

 private:
  void start(Piece piece) {
    piece.section = pending_;
    pending_ = Section();
    pieces.push_back(std::move(piece));
    inData_ = true;
    closing_ = false;
  }

  // Data without a begin line: a full line, or any data line right after a
  // section line (a last part may hold a single short line).
  bool starts_data(std::string_view text) const {
    std::string scratch;
    return is_full_line(text) || (pending_.number > 0 && decode_line(text, scratch) >= 0);
  }

  // False when the line ends the run without belonging to it.
  bool data_line(std::string_view text) {
    Piece& piece = pieces.back();
    if (trim_end(text) == "end") {
      piece.hasEnd = true;
      inData_ = false;
      return true;
    }
    if (closing_)
      return trim_end(text).empty();  // a blank "`" line that lost its blank
    int n = decode_line(text, piece.data);
    if (n < 0)
      return false;
    if (n == 0) {
      piece.hasEnd = true;  // the data is whole; "end" only confirms it
      closing_ = true;
    }
    return true;
  }

  Section pending_;
  bool inData_ = false;
  bool closing_ = false;
};

}  // namespace

std::vector<Piece> scan_pieces(std::string_view text) {
  Scanner scanner;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    scanner.line(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return std::move(scanner.pieces);
}

}  // namespace uu
