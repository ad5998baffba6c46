// The part files of a binary posting.
#include "posting/binary_parts.h"

#include <vector>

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

void remove_binary_parts(const std::string& dir) {
  std::vector<std::string> names;
  if (dos::find_files(dir + "\\$$$*.UUE", names) != 0)
    return;
  for (const auto& name : names) dos::remove_file(dir + "\\" + name);
}

int count_binary_parts(const std::string& dir) {
  // With parts 1, 2 and 4 present the result is 2; without part 1 it is 0.
  int n = 0;
  while (dos::file_length(binary_part_path(dir, n + 1)) >= 0) ++n;
  return n;
}
