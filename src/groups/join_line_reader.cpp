// Line reading for the join file without losing bytes after a NUL.
#include "groups/join_line_reader.h"

#include <cstring>

bool JoinLineReader::fill() {
  if (done_)
    return false;
  long n = file_.read(buf_, static_cast<long>(sizeof buf_));
  if (n <= 0) {
    done_ = true;
    return false;
  }
  len_ = n;
  pos_ = 0;
  return true;
}

bool JoinLineReader::next(std::string& line) {
  line.clear();
  while (true) {
    if (pos_ >= len_ && !fill())
      break;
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

bool JoinLineReader::next_view(std::string_view& line) {
  if (pos_ >= len_ && !fill()) {
    line = {};
    return false;
  }
  for (bool moved = false;; moved = true) {
    const char* from = buf_ + pos_;
    auto span = static_cast<std::size_t>(len_ - pos_);
    if (const void* lf = std::memchr(from, '\n', span)) {
      auto take = static_cast<std::size_t>(static_cast<const char*>(lf) - from + 1);
      pos_ += static_cast<long>(take);
      line = std::string_view(from, take);
      return true;
    }
    if (done_ || moved || pos_ == 0)
      break;
    // The start of the line to the front, the rest of the buffer filled.
    std::memmove(buf_, from, span);
    pos_ = 0;
    len_ = static_cast<long>(span);
    long n = file_.read(buf_ + span, static_cast<long>(sizeof buf_ - span));
    if (n <= 0)
      done_ = true;
    else
      len_ += n;
  }
  if (done_) {
    // A last line without its line feed.
    line = std::string_view(buf_ + pos_, static_cast<std::size_t>(len_ - pos_));
    pos_ = len_;
    return true;
  }
  // The line goes on past the buffer: gathered whole, as next() does.
  long_.assign(buf_ + pos_, static_cast<std::size_t>(len_ - pos_));
  pos_ = len_;
  std::string rest;
  if (next(rest))
    long_ += rest;
  line = long_;
  return true;
}
