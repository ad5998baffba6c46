// Maps a group name onto its tradspool directory.
#include "inn/spool_place.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace inn {
namespace {

// Walks a dotted group name down the spool tree and builds the matching DOS path from the
// spellings found on disk. spool_place splits the name, refuses unsuitable components before
// touching the disk, then asks find_entry for one directory level at a time. An exact match is
// tried first, so the directory scan runs just for names whose letter case differs.
bool is_dir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folds a-z alone, independent of the locale.
char fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_folded(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i]))
      return false;
  }
  return true;
}

// The entry of dir that is a directory named like name, exact spelling first.
bool find_entry(const std::string& dir, const std::string& name, std::string& found) {
  if (is_dir(dir + "/" + name)) {
    found = name;
    return true;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d)
    return false;
  while (dirent* e = readdir(d.get())) {
    std::string entry = e->d_name;
    if (same_folded(entry, name) && is_dir(dir + "/" + entry)) {
      found = entry;
      return true;
    }
  }
  return false;
}

// Empty parts are kept so that the caller can refuse them: "a..b" gives "a", "" and "b", and an
// empty name gives one empty part.
std::vector<std::string> components(const std::string& group) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = group.find('.', start);
    parts.push_back(group.substr(start, dot - start));
    if (dot == std::string::npos)
      return parts;
    start = dot + 1;
  }
}

}  // namespace

int spool_place(const std::string& spoolRoot, const std::string& dosRoot, const std::string& group,
                SpoolPlace& place, std::string& why) {
  std::vector<std::string> parts = components(group);
  for (const auto& p : parts) {
    if (p.empty() || p == "." || p == ".." || p.find_first_of("/\\") != std::string::npos) {
      why = "name does not map to a spool directory";
      return -1;
    }
  }
  std::string host = spoolRoot;
  std::string dos = dosRoot;
  while (!dos.empty() && (dos.back() == '\\' || dos.back() == '/')) dos.pop_back();
  // Once a component is missing, the deeper ones are not looked up and go into the DOS path as the
  // group name spells them. A missing directory is therefore no error, just present = false.
  bool present = true;
  for (const auto& p : parts) {
    std::string onDisk = p;
    if (present && find_entry(host, p, onDisk)) {
      host += "/" + onDisk;
    } else {
      present = false;
    }
    dos += "\\" + onDisk;
  }
  place.dosPath = dos;
  place.present = present;
  return 0;
}

}  // namespace inn
