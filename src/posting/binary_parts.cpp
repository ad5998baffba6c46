// The part files of a binary posting.
#include "posting/binary_parts.h"

#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dir_search.h"
#include "platform/dos/dos_file.h"

// Builds the part names from one shared prefix, removes parts by wildcard, gaps included, and
// counts them by probing numbers in turn.
std::string binary_part_base(const std::string& dir) {
  return dir + "\\$$$";
}

std::string binary_part_path(const std::string& dir, int k) {
  return binary_part_base(dir) + std::to_string(k) + ".UUE";
}

namespace {

bool is_binary_part_name(const std::string& name) {
  // "$$$" + digits (none for a single part) + ".UUE"; the caller's own
  // $$$NOTES.UUE is no part.
  if (name.size() < 7 || name.compare(0, 3, "$$$") != 0 ||
      !dos::equal_nocase(name.substr(name.size() - 4), ".UUE"))
    return false;
  return name.find_first_not_of("0123456789", 3) == name.size() - 4;
}

}  // namespace

void remove_binary_parts(const std::string& dir) {
  std::vector<std::string> names;
  if (dos::find_files(dir + "\\$$$*.UUE", names) != 0)
    return;
  for (const auto& name : names) {
    if (is_binary_part_name(name))
      dos::remove_file(dir + "\\" + name);
  }
}

int count_binary_parts(const std::string& dir) {
  // With parts 1, 2 and 4 present the result is 2; without part 1 it is 0.
  int n = 0;
  while (dos::file_length(binary_part_path(dir, n + 1)) >= 0) ++n;
  return n;
}
