// The joined groups of the caller's join file, one at a time in file order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "groups/join_line_reader.h"
#include "groups/join_mark.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/word_bytes.h"

class JoinEntries {
 public:
  JoinEntries() : lines_(file_) {}
  JoinEntries(const JoinEntries&) = delete;
  JoinEntries& operator=(const JoinEntries&) = delete;

  // 0, or -1 when there is no join file (or it cannot be written).
  int open();
  // The next joined group: its name (at most 64 characters, valid until the
  // next call) and its read mark. False at the end of the file. Inline, as
  // the list takes a thousand of them in a row.
  bool next(std::string_view& name, int32_t& mark);

 private:
  // Where a joined group's name ends: at a blank, tab, line feed or NUL.
  static std::size_t name_end(std::string_view line);

  dos::File file_;
  JoinLineReader lines_;
};

inline std::size_t JoinEntries::name_end(std::string_view line) {
  // Eight bytes a step while none of them is below '!', which all four
  // ends are.
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t low = word_bytes::below(word_bytes::load(line.data() + i), '!');
    if (low != 0) {
      i += word_bytes::first_flagged(low);
      break;
    }
  }
  for (; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\0')
      break;
  }
  return i;
}

inline bool JoinEntries::next(std::string_view& name, int32_t& mark) {
  std::string_view line;
  while (lines_.next_view(line)) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    // Counted with its line end, which a last line may lack.
    std::size_t length = line.size() + (line.ends_with('\n') ? 0 : 1);
    if (length <= 2 || line[0] == '#')
      continue;
    // One pass: the name ends at a blank, tab, line feed or NUL (a NUL ends
    // the stored text); the mark is the first digits after a blank or tab.
    std::size_t end = name_end(line);
    // A line that starts with a separator names no group.
    if (end == 0)
      continue;
    std::size_t sep = end;
    while (sep < line.size() && line[sep] != ' ' && line[sep] != '\t') ++sep;
    std::size_t digit = sep;
    while (digit < line.size() && (line[digit] < '0' || line[digit] > '9')) ++digit;
    mark = digit < line.size() ? join_mark_at(line, digit) : 0;
    name = line.substr(0, std::min<std::size_t>(end, 64));
    return true;
  }
  return false;
}
