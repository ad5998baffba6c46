// Line reading for the join file without losing bytes after a NUL.
#include "groups/join_line_reader.h"

#include <cstring>

bool JoinLineReader::next(std::string& line) {
  line.clear();
  while (true) {
    if (pos_ >= len_) {
      if (done_)
        break;
      long n = file_.read(buf_, static_cast<long>(sizeof buf_));
      if (n <= 0) {
        done_ = true;
        break;
      }
      len_ = n;
      pos_ = 0;
    }
    // The rest of the line within the buffer in one piece.
    long span = len_ - pos_;
    const char* from = buf_ + pos_;
    const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(span));
    long take = lf ? static_cast<const char*>(lf) - from + 1 : span;
    line.append(from, static_cast<std::size_t>(take));
    pos_ += take;
    if (lf)
      break;
  }
  return !line.empty();
}
