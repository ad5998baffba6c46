// Directory search with DOS wildcards over the normal files of a directory.
#include "platform/dos/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/dos/ascii_case.h"
#include "platform/dos/drives.h"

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

// A directory opened for reading its entries; closed with the handle.
class DirHandle {
 public:
  DirHandle() = default;
  ~DirHandle() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;

  // The path as spelled first: when it opens, resolution would have named
  // the same directory. 0, or -1 when there is none.
  int open(const std::string& dosPath) {
    std::string host;
    if (exact_host_path(dosPath, host))
      fd_ = open_dir(host);
    if (fd_ < 0) {
      host = resolve(dosPath);
      if (host.empty())
        return -1;
      fd_ = open_dir(host);
    }
    return fd_ >= 0 ? 0 : -1;
  }
  // The next entries into `buffer`: their bytes, 0 at the end, -1 on error.
  long read(char* buffer, std::size_t size) {
    ssize_t got;
    do {
      got = ::getdents64(fd_, buffer, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
  }
  // What a link or an entry without a type names is a regular file.
  bool is_regular(const char* name) const {
    struct stat st;
    return ::fstatat(fd_, name, &st, 0) == 0 && S_ISREG(st.st_mode);
  }

 private:
  static int open_dir(const std::string& host) {
    return ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  int fd_ = -1;
};

// Room for directory entries: the caller's, aligned for them, when it is
// large enough, else a buffer of its own.
class EntryBuffer {
 public:
  explicit EntryBuffer(std::span<char> lent) {
    std::size_t skip = (alignof(struct dirent64) -
                        reinterpret_cast<std::uintptr_t>(lent.data()) % alignof(struct dirent64)) %
                       alignof(struct dirent64);
    if (lent.size() >= kScanScratchMin + skip) {
      data_ = lent.data() + skip;
      size_ = lent.size() - skip;
    } else {
      own_ = std::make_unique_for_overwrite<char[]>(kOwnSize);
      data_ = own_.get();
      size_ = kOwnSize;
    }
  }
  char* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kOwnSize = 32768;
  std::unique_ptr<char[]> own_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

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
  DirHandle dir;
  if (dir.open(dirPart) != 0)
    return -1;
  EntryBuffer room(scratch);
  const FilePattern match(filePart);
  while (true) {
    long got = dir.read(room.data(), room.size());
    if (got <= 0)
      break;
    for (long at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(room.data() + at);
      at += e->d_reclen;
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
        if (!dir.is_regular(e->d_name))
          continue;
      }
      visit(context, name);
    }
  }
  return 0;
}

}  // namespace dos
