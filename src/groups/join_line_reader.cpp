// Line reading for the join file without losing bytes after a NUL.
#include "groups/join_line_reader.h"

void JoinLineReader::gather_rest(std::string& line) {
  for (;;) {
    std::string_view piece = file_.read_line_in_place();
    if (piece.empty())
      return;
    line.append(piece);
    if (piece.back() == '\n')
      return;
  }
}

bool JoinLineReader::next(std::string& line) {
  std::string_view piece = file_.read_line_in_place();
  line.assign(piece);
  if (!piece.empty() && piece.back() != '\n')
    gather_rest(line);
  return !line.empty();
}

bool JoinLineReader::gather_view(std::string_view& line) {
  if (line.empty())
    return false;
  // A last line without its line feed, or a line longer than the buffer.
  long_.assign(line);
  gather_rest(long_);
  line = long_;
  return true;
}
