// The joined groups of the caller's join file, one at a time in file order.
#pragma once

#include <cstdint>
#include <string_view>

#include "groups/join_line_reader.h"
#include "platform/dos/dos_file.h"

class JoinEntries {
 public:
  JoinEntries() : lines_(file_) {}
  JoinEntries(const JoinEntries&) = delete;
  JoinEntries& operator=(const JoinEntries&) = delete;

  // 0, or -1 when there is no join file (or it cannot be written).
  int open();
  // The next joined group: its name (at most 64 characters, valid until the
  // next call) and its read mark. False at the end of the file.
  bool next(std::string_view& name, int32_t& mark);

 private:
  dos::File file_;
  JoinLineReader lines_;
};
