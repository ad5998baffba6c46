// Reads the join file line by line, keeping every byte (NULs included) so
// that rewrites copy lines exactly.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_file.h"

class JoinLineReader {
 public:
  explicit JoinLineReader(dos::File& file) : file_(file) {}

  // The next whole line, ending after its line feed (a last line may lack
  // it), however long it is: a long comment stays one comment and a long
  // group line one group. False when nothing more can be read.
  bool next(std::string& line);
  // The same line in place, valid until the next call: in the read buffer
  // when it fits there, else gathered in a string of the reader's own.
  bool next_view(std::string_view& line);

 private:
  bool fill();

  dos::File& file_;
  char buf_[4096];
  long len_ = 0;
  long pos_ = 0;
  bool done_ = false;
  std::string long_;
};
