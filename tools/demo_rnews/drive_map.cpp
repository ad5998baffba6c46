// Drive letters onto host directories, as the reader's platform maps them.
#include "demo_rnews/drive_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>

namespace {

// Turns DOS paths and relative host paths into host paths, one component at a time. host_path
// builds the drive table afresh on each call, picks a root by the upper-cased letter and walks the
// rest from there; host_below makes the same walk from a root it is given. Each part is looked up
// in the directory built so far, so a parent whose case was corrected is what the next lookup
// searches. A name that matches nothing is appended as given, so a result does not prove that the
// file exists.
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::map<char, std::string> drives(const std::string& siteRoot) {
  std::map<char, std::string> map;
  const char* setting = std::getenv("TIDEPOOL_DRIVES");
  // Once the variable holds text, siteRoot plays no part: a setting without an entry for C leaves
  // drive C unmapped.
  if (setting == nullptr || *setting == '\0') {
    map['C'] = siteRoot;
    return map;
  }
  std::string text = setting;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    std::string entry = text.substr(start, end == std::string::npos ? end : end - start);
    // "c=/srv/a;D=/srv/b" maps C and D. An entry such as "C=" has no root and is passed over, and
    // a letter given twice keeps the later root.
    if (entry.size() > 2 && entry[1] == '=')
      map[upper(entry[0])] = entry.substr(2);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return map;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i]))
      return false;
  }
  return true;
}

// The entry of `dir` spelt like `name`: exact first, else ignoring case,
// else the name as given.
std::string match_component(const std::string& dir, const std::string& name) {
  struct stat st;
  // lstat does not follow links, so a symbolic link with the exact name counts as a match even
  // when its target is gone.
  if (lstat((dir + "/" + name).c_str(), &st) == 0)
    return name;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr)
    return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (same_ignoring_case(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

std::string host_path(const std::string& dosPath, const std::string& siteRoot) {
  if (dosPath.size() < 2 || dosPath[1] != ':')
    return "";
  auto map = drives(siteRoot);
  auto it = map.find(upper(dosPath[0]));
  if (it == map.end())
    return "";
  std::string path = it->second;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // For "c:\news\comp" this leaves "\news\comp". The empty part before the first separator is
  // skipped below, so "c:news\comp" gives the same result, and "c:" alone gives the root itself.
  std::string rest = dosPath.substr(2);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    std::string part = rest.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty() && part != ".") {
      // A table entry never climbs out of its drive.
      if (part == "..")
        return "";
      path += "/" + match_component(path, part);
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return path;
}

std::string host_below(const std::string& root, const std::string& rel) {
  std::string path = root;
  size_t start = 0;
  while (start < rel.size()) {
    size_t end = rel.find('/', start);
    std::string part = rel.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty())
      path += "/" + match_component(path, part);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return path;
}
