// Line reading for the join file without losing bytes after a NUL.
#include "groups/join_line_reader.h"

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
    char c = buf_[pos_++];
    line.push_back(c);
    if (c == '\n')
      break;
  }
  return !line.empty();
}
