// Directory search with DOS wildcards over the normal files of a directory.
#include "platform/dos/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos/ascii_case.h"
#include "platform/dos/drives.h"

namespace dos {
namespace {

// DOS field matching: "*" takes the rest of any length, "?" one character or
// nothing at the end of the field.
bool match_field(const char* p, const char* n) {
  for (;; ++p) {
    if (*p == '\0')
      return *n == '\0';
    if (*p == '*') {
      for (const char* rest = n;; ++rest) {
        if (match_field(p + 1, rest))
          return true;
        if (*rest == '\0')
          return false;
      }
    }
    if (*p == '?') {
      if (*n != '\0')
        ++n;
      continue;
    }
    if (upper_ascii(*p) != upper_ascii(*n))
      return false;
    ++n;
  }
}

void split_ext(const std::string& s, std::string& base, std::string& ext, bool& hasDot) {
  std::size_t dot = s.rfind('.');
  hasDot = dot != std::string::npos;
  base = hasDot ? s.substr(0, dot) : s;
  ext = hasDot ? s.substr(dot + 1) : "";
}

}  // namespace

bool pattern_matches(const std::string& pattern, const std::string& name) {
  if (pattern == "*" || pattern == "*.*")
    return true;
  std::string pb, pe, nb, ne;
  bool pDot = false, nDot = false;
  split_ext(pattern, pb, pe, pDot);
  split_ext(name, nb, ne, nDot);
  // A pattern without a dot, as in DOS, asks for an empty extension.
  if (!pDot && nDot)
    return false;
  return match_field(pb.c_str(), nb.c_str()) && match_field(pe.c_str(), ne.c_str());
}

int find_files(const std::string& pattern, std::vector<std::string>& names) {
  names.clear();
  std::size_t cut = pattern.find_last_of("\\/");
  std::string dirPart;
  std::string filePart;
  if (cut != std::string::npos) {
    dirPart = pattern.substr(0, cut + 1);
    filePart = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirPart = pattern.substr(0, 2);
    filePart = pattern.substr(2);
  } else {
    filePart = pattern;
  }
  std::string dir = resolve(dirPart);
  if (dir.empty())
    return -1;
  DIR* d = ::opendir(dir.c_str());
  if (!d)
    return -1;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.')
      continue;
    if (!pattern_matches(filePart, name))
      continue;
    // The entry type saves a stat per file in large group directories; links
    // and file systems that give no type are looked up.
    if (e->d_type != DT_REG) {
      if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        continue;
      std::string full = dir == "/" ? "/" + name : dir + "/" + name;
      struct stat st;
      if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
    }
    names.push_back(name);
  }
  ::closedir(d);
  return 0;
}

}  // namespace dos
