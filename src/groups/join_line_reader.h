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
  // The same line in place, valid until the next call: in the file's read
  // buffer when it fits there, else gathered in a string of the reader's own.
  bool next_view(std::string_view& line) {
    line = file_.read_line_in_place();
    if (!line.empty() && line.back() == '\n')
      return true;
    return gather_view(line);
  }

 private:
  // next_view() past a piece without a line feed, or at the end.
  bool gather_view(std::string_view& line);
  // Appends the rest of a line begun with a piece that had no line feed.
  void gather_rest(std::string& line);

  dos::File& file_;
  std::string long_;
};
