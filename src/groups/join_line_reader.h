// Reads the join file line by line as gets(buf, 300) would, but keeps every
// byte (NULs included) so that rewrites copy lines exactly.
#pragma once

#include <string>

#include "platform/dos/dos_file.h"

class JoinLineReader {
 public:
  // Room of the reader's line buffer: 299 characters and the NUL.
  static constexpr std::size_t kLineRoom = 300;

  explicit JoinLineReader(dos::File& file) : file_(file) {}

  // The next piece of at most 299 characters, ending after its line feed
  // when one comes within them. False when nothing more can be read.
  bool next(std::string& line);

 private:
  dos::File& file_;
  char buf_[4096];
  long len_ = 0;
  long pos_ = 0;
  bool done_ = false;
};
