// Reading the joined groups and their read marks from the join file.
#include "groups/join_entries.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "groups/join_file.h"
#include "groups/join_mark.h"
#include "groups/word_bytes.h"

namespace {

// The bytes that end a joined group's name.
constexpr std::array<bool, 256> kNameEnd = [] {
  std::array<bool, 256> ends{};
  ends[' '] = ends['\t'] = ends['\n'] = ends['\0'] = true;
  return ends;
}();

// Where a joined group's name ends: eight bytes a step while none of them
// is below '!', which all four ends are.
std::size_t name_end(std::string_view line) {
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t low = word_bytes::below(word_bytes::load(line.data() + i), '!');
    if (low != 0) {
      i += word_bytes::first_flagged(low);
      break;
    }
  }
  while (i < line.size() && !kNameEnd[static_cast<unsigned char>(line[i])]) ++i;
  return i;
}

}  // namespace

int JoinEntries::open() {
  return file_.open(JoinFile::path(), "r+");
}

bool JoinEntries::next(std::string_view& name, int32_t& mark) {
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
