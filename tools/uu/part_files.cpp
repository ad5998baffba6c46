// The numbered part files that follow one another.
#include "uu/part_files.h"

#include <dirent.h>

#include <cstddef>

namespace uu {
namespace {

// Works out the name of the next numbered part and looks for it in the directory of the current
// one. Names are compared with ASCII letters folded, but the result has the directory's own
// spelling, so it can be opened where case matters.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i]))
      return false;
  }
  return true;
}

// The entry of dir spelled like name in any case; empty when none.
std::string find_entry(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d)
    return "";
  std::string found;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    // An exact match wins at once; a match in other case is only kept as second choice.
    if (entry == name) {
      found = entry;
      break;
    }
    if (found.empty() && same_name(entry, name))
      found = entry;
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string next_part_file(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // Keeps the slash, so that dir and an entry can simply be joined.
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(dir.size());
  // Five characters are the suffix and at least one before it.
  if (name.size() < 5 || !same_name(name.substr(name.size() - 4), ".UUE"))
    return "";
  std::size_t end = name.size() - 4, start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  // The limit of six digits keeps the number well within a long.
  if (start == end || end - start > 6)
    return "";
  long number = std::stol(name.substr(start, end - start));
  // "out/NEWS9.UUE" has its digits from 4 to 5 in the name, and gives "NEWS10.UUE".
  std::string next = name.substr(0, start) + std::to_string(number + 1) + name.substr(end);
  std::string entry = find_entry(dir, next);
  return entry.empty() ? "" : dir + entry;
}

}  // namespace uu
