// Directory search with DOS wildcards over the normal files of a directory.
#include "platform/dos/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dir_listing.h"
#include "platform/dos/drives.h"
#include "platform/dos/server_drive.h"

namespace dos {
namespace {

// DOS field matching: "*" takes the rest of any length, "?" one character or
// nothing at the end of the field.
bool match_field(std::string_view p, std::string_view n) {
  std::size_t i = 0;
  std::size_t k = 0;
  for (;; ++i) {
    if (i == p.size())
      return k == n.size();
    if (p[i] == '*') {
      // A star that ends the field takes whatever is left.
      if (i + 1 == p.size())
        return true;
      for (std::size_t rest = k;; ++rest) {
        if (match_field(p.substr(i + 1), n.substr(rest)))
          return true;
        if (rest == n.size())
          return false;
      }
    }
    if (p[i] == '?') {
      if (k < n.size())
        ++k;
      continue;
    }
    if (k == n.size() || upper_ascii(p[i]) != upper_ascii(n[k]))
      return false;
    ++k;
  }
}

// Name and extension: the parts before and after the last dot.
struct NameParts {
  std::string_view base;
  std::string_view ext;
  bool hasDot = false;
};

NameParts split_ext(std::string_view s) {
  std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos)
    return {s, {}, false};
  return {s.substr(0, dot), s.substr(dot + 1), true};
}

// A pattern taken apart once for a whole directory.
class FilePattern {
 public:
  explicit FilePattern(std::string_view pattern)
      : all_(pattern == "*" || pattern == "*.*"),
        p_(split_ext(pattern)),
        anyBase_(p_.base == "*"),
        anyExt_(p_.ext == "*") {}

  bool matches_all() const { return all_; }
  bool matches(std::string_view name) const {
    if (all_)
      return true;
    NameParts n = split_ext(name);
    // A pattern without a dot, as in DOS, asks for an empty extension.
    if (!p_.hasDot && n.hasDot)
      return false;
    return (anyBase_ || match_field(p_.base, n.base)) &&
           (anyExt_ || (p_.ext.empty() ? n.ext.empty() : match_field(p_.ext, n.ext)));
  }

 private:
  bool all_;
  NameParts p_;
  bool anyBase_;  // a lone star takes any name
  bool anyExt_;
};

// The directory of a search: the path as spelled first, since when it opens
// resolution would have named the same directory. 0, or -1 when there is
// none.
int open_search_dir(DirListing& dir, const std::string& dosPath) {
  std::string host;
  if (exact_host_path(dosPath, host) && dir.open(host))
    return 0;
  host = resolve(dosPath);
  return !host.empty() && dir.open(host) ? 0 : -1;
}

// What a link or an entry without a type names is a regular file.
bool is_regular(const DirListing& dir, const char* name) {
  struct stat st;
  return ::fstatat(dir.fd(), name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// A group's directory on a server drive holds the article numbers the
// server lists; the drive's root and directories above groups hold none.
int scan_server(const ServerPlace& place, const FilePattern& match, ScanVisit visit,
                void* context) {
  if (place.group.empty())
    return 0;
  std::vector<int32_t> numbers;
  if (server::list_numbers(place.server, place.group, numbers) != 0)
    return -1;
  char name[16];
  for (int32_t n : numbers) {
    std::snprintf(name, sizeof name, "%d", static_cast<int>(n));
    if (match.matches_all() || match.matches(name))
      visit(context, name);
  }
  return 0;
}

}  // namespace

bool pattern_matches(std::string_view pattern, std::string_view name) {
  return FilePattern(pattern).matches(name);
}

int find_files(const std::string& pattern, std::vector<std::string>& names) {
  names.clear();
  return scan_files(pattern, [&names](std::string_view name) { names.emplace_back(name); });
}

int scan_files(const std::string& pattern, ScanVisit visit, void* context,
               std::span<char> scratch) {
  std::size_t cut = pattern.find_last_of("\\/");
  std::string dirPart;
  std::string_view filePart = pattern;
  if (cut != std::string::npos) {
    dirPart = pattern.substr(0, cut + 1);
    filePart = filePart.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirPart = pattern.substr(0, 2);
    filePart = filePart.substr(2);
  }
  const FilePattern match(filePart);
  ServerPlace place;
  if (server_place(dirPart, false, place))
    return scan_server(place, match, visit, context);
  DirListing dir;
  if (open_search_dir(dir, dirPart) != 0)
    return -1;
  dir.lend(scratch);
  while (const struct dirent64* e = dir.next_entry()) {
    const char* name = e->d_name;
    if (name[0] == '\0' || name[0] == '.')
      continue;
    if (!match.matches_all() && !match.matches(name))
      continue;
    // The entry type saves a stat per file in large group directories;
    // links and file systems that give no type are looked up.
    if (e->d_type != DT_REG) {
      if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        continue;
      if (!is_regular(dir, name))
        continue;
    }
    visit(context, name);
  }
  return 0;
}

}  // namespace dos
