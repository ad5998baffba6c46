// Drive letters mapped onto host directories, per-drive current directories
// and the resolution of DOS paths onto host paths.
#include "platform/dos/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dir_listing.h"
#include "platform/dos/server_drive.h"
#include "platform/dos/split_text.h"

namespace dos {
namespace {

constexpr int kDrives = 26;

struct DriveState {
  // Host directory without trailing slash ("/" for the host root); empty:
  // unmapped, or a server drive whose cache is not made yet.
  std::string root;
  std::vector<std::string> cwd;  // components below the root, in host spelling
  int server = -1;               // a news server's drive: its number
};

bool mapped(const DriveState& d) {
  return !d.root.empty() || d.server >= 0;
}

// A server drive's root is its cache directory, made at first use; false
// when it cannot be made.
bool ensure_root(DriveState& d, int drive) {
  if (!d.root.empty())
    return true;
  if (d.server < 0)
    return false;
  d.root = server::cache_root(d.server, static_cast<char>('A' + drive));
  return !d.root.empty();
}

// A group's name from the components of its directory.
std::string group_of(const std::vector<std::string>& parts, std::size_t count) {
  std::string group;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0)
      group += '.';
    group += parts[i];
  }
  return group;
}

// Makes the cache directories down to `parts`: 0 or -1.
int make_cache_dirs(const std::string& root, const std::vector<std::string>& parts) {
  std::string dir = root;
  for (const auto& p : parts) {
    dir += "/" + p;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return -1;
  }
  return 0;
}

std::array<DriveState, kDrives> drives;
int currentDrive = 2;
bool initialised = false;
// Counts the changes of the drives and the current drive and directory, so
// that what is made from them can tell when to make it again.
unsigned stateChanges = 1;

void ensure_init() {
  if (initialised)
    return;
  std::string err;
  if (init_drives(err) != 0) {
    // A bad setting is reported by the caller of init_drives; a service used
    // before that falls back to the documented default.
    for (auto& d : drives) d = DriveState{};
    drives[2].root = "/";
    currentDrive = 2;
    ++stateChanges;
    initialised = true;
  }
}

bool is_dir(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join_host(const std::string& root, const std::vector<std::string>& parts) {
  std::string out = root == "/" ? "" : root;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// Adds one path component: "." and empty ones change nothing, ".." drops the
// last one but never climbs above the root.
void push_component(std::vector<std::string>& parts, const std::string& part) {
  if (part == "..") {
    if (!parts.empty())
      parts.pop_back();
  } else if (!part.empty() && part != ".") {
    parts.push_back(part);
  }
}

// The lexically normal form of an absolute host path: no "." or "..", no
// repeated or trailing slashes.
std::string normal_host(const std::string& path) {
  std::vector<std::string> parts;
  for (const std::string& part : split_text(path, "/")) push_component(parts, part);
  return join_host("/", parts);
}

bool under_root(const std::string& root, const std::string& path) {
  if (root == "/")
    return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string canonical_host(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string out = real;
    std::free(real);
    return out;
  }
  return normal_host(path);
}

// The host's spelling of the working directory: the kernel's, which has no
// links, "." or ".." in it.
std::string working_dir() {
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd)
    return "";
  std::string here = cwd;
  std::free(cwd);
  if (here[0] != '/')  // not reachable from our root
    return canonical_host(here);
  return here;
}

// A root setting that names a directory of the canonical working directory
// `here` component for component is canonical itself: each of its
// components is a directory, not a link, and without ".." nothing can climb
// through a link. Only other settings need the host to resolve them.
std::string canonical_root(const std::string& path, const std::string& here) {
  std::string normal = normal_host(path);
  bool climbs = false;
  for (const std::string& part : split_text(path, "/")) climbs = climbs || part == "..";
  if (!climbs && !here.empty() && under_root(normal, here))
    return normal;
  return canonical_host(path);
}

// The host spelling of `name` in `dir`: the exact name when it exists, else
// the first entry equal to it ignoring case, else the name as given.
// `exactMissing`: the exact name is known not to exist. `listing`: `dir`
// already open, else opened here.
std::string match_component(const std::string& dir, const std::string& name, bool& found,
                            bool exactMissing = false, DirListing* listing = nullptr) {
  std::string exact = dir == "/" ? "/" + name : dir + "/" + name;
  struct stat st;
  if (!exactMissing && ::lstat(exact.c_str(), &st) == 0) {
    found = true;
    return name;
  }
  found = false;
  DirListing own;
  if (!listing || !listing->is_open()) {
    if (!own.open(dir))
      return name;
    listing = &own;
  }
  std::string hit = name;
  std::string_view entry;
  while (listing->next(entry)) {
    if (entry == "." || entry == "..")
      continue;
    if (equal_nocase(entry, name)) {
      hit = entry;
      found = true;
      break;
    }
  }
  listing->close();
  return hit;
}

// Splits an optional "X:" off `path`; -1 for the current drive, -2 when the
// letter is not a letter.
int split_drive(const std::string& path, std::string& rest) {
  if (path.size() >= 2 && path[1] == ':') {
    char c = upper_ascii(path[0]);
    rest = path.substr(2);
    if (c < 'A' || c > 'Z')
      return -2;
    return c - 'A';
  }
  rest = path;
  return -1;
}

// The components of `rest` applied to `start`: "." ignored, ".." never above
// the root. Components are not matched against the host here.
std::vector<std::string> apply_path(const std::vector<std::string>& start,
                                    const std::string& rest) {
  // A leading separator starts from the root; its empty first piece adds
  // nothing.
  bool fromRoot = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::vector<std::string> parts = fromRoot ? std::vector<std::string>() : start;
  for (const std::string& part : split_text(rest, "\\/")) push_component(parts, part);
  return parts;
}

// Matches each component on the host; `allFound` tells whether every one exists.
// `knownMissing`: the path as spelled is known not to exist.
std::vector<std::string> match_parts(const std::string& root, std::vector<std::string> parts,
                                     bool& allFound, bool knownMissing = false) {
  allFound = true;
  if (parts.empty())
    return parts;
  // A path that exists as spelled has every component matched exactly: one
  // call instead of one per component. When only its last component is
  // missing (a new or differently spelled file in a known directory), only
  // that one is looked for.
  struct stat st;
  std::string dir;
  if (!knownMissing && ::lstat(join_host(root, parts).c_str(), &st) == 0)
    return parts;
  std::size_t from = 0;
  std::vector<std::string> parent(parts.begin(), parts.end() - 1);
  dir = join_host(root, parent);
  // The parent opened as a directory is known to exist and is ready to be
  // listed for the last component.
  DirListing listing;
  if (!parent.empty() && (listing.open(dir) || ::lstat(dir.c_str(), &st) == 0))
    from = parent.size();
  else
    dir = root;
  // The full path as spelled is missing: so is its last component under a
  // directory spelled as given.
  bool asSpelled = true;
  for (std::size_t i = from; i < parts.size(); ++i) {
    bool found = false;
    if (allFound) {
      std::string given = parts[i];
      parts[i] = match_component(dir, given, found, asSpelled && i + 1 == parts.size(),
                                 i == from ? &listing : nullptr);
      asSpelled = asSpelled && parts[i] == given;
    }
    if (!found)
      allFound = false;
    dir = dir == "/" ? "/" + parts[i] : dir + "/" + parts[i];
  }
  return parts;
}

bool nntp_form(const std::string& path) {
  std::string head = lower_ascii(std::string_view(path).substr(0, 8));
  return head.rfind("nntp://", 0) == 0 || head.rfind("nntps://", 0) == 0;
}

bool parse_drives(const std::string& setting, const std::string& here,
                  std::array<DriveState, kDrives>& out, std::string& err) {
  bool any = false;
  for (const std::string& entry : split_text(setting, ";")) {
    if (entry.empty())
      continue;
    char letter = upper_ascii(entry[0]);
    if (entry.size() < 3 || letter < 'A' || letter > 'Z' || entry[1] != '=') {
      err =
          "TIDEPOOL_DRIVES: bad entry \"" + entry + "\" (expected a drive letter, '=' and a path)";
      return false;
    }
    std::string path = entry.substr(2);
    DriveState& d = out[letter - 'A'];
    if (nntp_form(path)) {
      if (mapped(d)) {
        err = "TIDEPOOL_DRIVES: drive " + std::string(1, letter) + " is mapped twice";
        return false;
      }
      d.server = server::add(path, err);
      if (d.server < 0)
        return false;
      any = true;
      continue;
    }
    if (path[0] != '/') {
      err = "TIDEPOOL_DRIVES: drive " + std::string(1, letter) + " needs an absolute path, not \"" +
            path + "\"";
      return false;
    }
    if (mapped(d)) {
      err = "TIDEPOOL_DRIVES: drive " + std::string(1, letter) + " is mapped twice";
      return false;
    }
    d.root = canonical_root(path, here);
    any = true;
  }
  if (!any) {
    err = "TIDEPOOL_DRIVES: no drive mapped";
    return false;
  }
  return true;
}

}  // namespace

int init_drives(std::string& err) {
  std::array<DriveState, kDrives> fresh{};
  std::string here = working_dir();
  const char* setting = std::getenv("TIDEPOOL_DRIVES");
  if (!setting) {
    fresh[2].root = "/";
  } else if (!parse_drives(setting, here, fresh, err)) {
    return -1;
  }
  drives = fresh;
  initialised = true;
  ++stateChanges;

  int best = -1;
  for (int n = 0; n < kDrives; ++n) {
    const std::string& root = drives[n].root;
    if (root.empty() || here.empty() || !under_root(root, here))
      continue;
    if (best < 0 || root.size() > drives[best].root.size())
      best = n;
  }
  if (best >= 0) {
    currentDrive = best;
    std::string below = here.substr(drives[best].root == "/" ? 0 : drives[best].root.size());
    drives[best].cwd = apply_path({}, below);
    return 0;
  }
  for (int n = 0; n < kDrives; ++n) {
    if (drives[n].root.empty() || drives[n].server >= 0)
      continue;
    currentDrive = n;
    if (::chdir(drives[n].root.c_str()) != 0) {
      err = "TIDEPOOL_DRIVES: cannot enter " + drives[n].root;
      return -1;
    }
    return 0;
  }
  return 0;
}

int drive_count() {
  ensure_init();
  for (int n = kDrives - 1; n >= 0; --n)
    if (mapped(drives[n]))
      return n + 1;
  return 0;
}

int current_drive() {
  ensure_init();
  return currentDrive;
}

int select_drive(int drive) {
  ensure_init();
  if (drive >= 0 && drive < kDrives && mapped(drives[drive])) {
    ++stateChanges;
    DriveState& d = drives[drive];
    if (!ensure_root(d, drive))
      return drive_count();
    if (d.server >= 0)
      make_cache_dirs(d.root, d.cwd);
    std::string host = join_host(d.root, d.cwd);
    if (::chdir(host.c_str()) != 0) {
      // The directory went away beneath us: DOS would fall back to the root.
      d.cwd.clear();
      if (::chdir(d.root.c_str()) != 0)
        return drive_count();
    }
    currentDrive = drive;
  }
  return drive_count();
}

std::string current_dir(int drive) {
  ensure_init();
  if (drive < 0)
    drive = currentDrive;
  if (drive >= kDrives)
    return "\\";
  std::string out;
  for (const auto& p : drives[drive].cwd) out += "\\" + p;
  return out.empty() ? "\\" : out;
}

namespace {

// A server drive's directory is a group the server has; its root is always
// there. The cache directory that stands for it on the host is made on the
// way in.
int change_server_dir(int drive, const std::string& rest) {
  DriveState& d = drives[drive];
  std::vector<std::string> parts = apply_path(d.cwd, rest);
  if (!parts.empty() && parts != d.cwd) {
    std::string spelling;
    if (server::enter_group(d.server, group_of(parts, parts.size()), spelling) != 0)
      return -1;
    if (spelling != group_of(parts, parts.size()))
      parts = split_text(spelling, ".");
  }
  if (!ensure_root(d, drive) || make_cache_dirs(d.root, parts) != 0)
    return -1;
  if (drive == currentDrive && ::chdir(join_host(d.root, parts).c_str()) != 0)
    return -1;
  d.cwd = parts;
  ++stateChanges;
  return 0;
}

}  // namespace

int change_dir(const std::string& path) {
  ensure_init();
  std::string rest;
  int drive = split_drive(path, rest);
  if (drive == -2)
    return -1;
  if (drive == -1)
    drive = currentDrive;
  DriveState& d = drives[drive];
  if (!mapped(d) || rest.empty())
    return -1;
  if (d.server >= 0)
    return change_server_dir(drive, rest);
  bool allFound = false;
  std::vector<std::string> parts = match_parts(d.root, apply_path(d.cwd, rest), allFound);
  std::string host = join_host(d.root, parts);
  if (!allFound)
    return -1;
  // On the current drive the host's chdir is the test that it is a
  // directory; on another it only has to be one.
  if (drive == currentDrive ? ::chdir(host.c_str()) != 0 : !is_dir(host))
    return -1;
  d.cwd = parts;
  ++stateChanges;
  return 0;
}

bool exact_host_path(const std::string& dosPath, std::string& host) {
  ensure_init();
  std::string_view rest = dosPath;
  int drive = currentDrive;
  if (rest.size() >= 2 && rest[1] == ':') {
    char c = upper_ascii(rest[0]);
    if (c < 'A' || c > 'Z')
      return false;
    drive = c - 'A';
    rest.remove_prefix(2);
  }
  DriveState& d = drives[drive];
  if (!ensure_root(d, drive))
    return false;
  // Built in place, as apply_path and join_host would build it: this runs
  // for every open.
  bool fromRoot = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::size_t size = d.root.size() + rest.size() + 1;
  if (!fromRoot)
    for (const auto& p : d.cwd) size += p.size() + 1;
  host.clear();
  host.reserve(size);
  if (d.root != "/")
    host += d.root;
  const std::size_t base = host.size();
  if (!fromRoot) {
    for (const auto& p : d.cwd) {
      host += '/';
      host += p;
    }
  }
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t j = i;
    while (j < rest.size() && rest[j] != '\\' && rest[j] != '/') ++j;
    std::string_view part = rest.substr(i, j - i);
    if (part == "..") {
      if (host.size() > base)
        host.resize(host.rfind('/'));
    } else if (!part.empty() && part != ".") {
      host += '/';
      host += part;
    }
    i = j + 1;
  }
  if (host.empty())
    host = "/";
  return true;
}

std::string resolve(const std::string& dosPath) {
  ensure_init();
  // A path that exists as spelled needs no matching.
  std::string host;
  if (!exact_host_path(dosPath, host))
    return "";
  struct stat st;
  if (::lstat(host.c_str(), &st) == 0)
    return host;
  std::string rest;
  int drive = split_drive(dosPath, rest);
  if (drive == -1)
    drive = currentDrive;
  const DriveState& d = drives[drive];
  bool allFound = false;
  return join_host(d.root, match_parts(d.root, apply_path(d.cwd, rest), allFound, true));
}

std::string resolve_missing(const std::string& dosPath, bool& respelled) {
  ensure_init();
  respelled = false;
  std::string host;
  if (!exact_host_path(dosPath, host))
    return "";
  std::string rest;
  int drive = split_drive(dosPath, rest);
  if (drive == -1)
    drive = currentDrive;
  const DriveState& d = drives[drive];
  std::vector<std::string> parts = apply_path(d.cwd, rest);
  bool allFound = false;
  std::vector<std::string> matched = match_parts(d.root, parts, allFound, true);
  respelled = matched != parts;
  return join_host(d.root, matched);
}

}  // namespace dos

namespace dos {
namespace {

// A name in the current directory, without drive or directory: not empty,
// not "." or "..", no separator and no colon. A plain scan, as the names are
// short and every article open asks.
bool plain_name(std::string_view name) {
  if (name.empty())
    return false;
  if (name[0] == '.' && (name.size() == 1 || (name.size() == 2 && name[1] == '.')))
    return false;
  for (char c : name) {
    if (c == '\\' || c == '/' || c == ':')
      return false;
  }
  return true;
}

}  // namespace

bool plain_host_path(const std::string& dosPath, std::string& host) {
  ensure_init();
  if (!plain_name(dosPath))
    return false;
  DriveState& d = drives[currentDrive];
  if (!ensure_root(d, currentDrive))
    return false;
  std::size_t size = d.root.size() + dosPath.size() + 1;
  for (const auto& p : d.cwd) size += p.size() + 1;
  host.clear();
  host.reserve(size);
  if (d.root != "/")
    host += d.root;
  for (const auto& p : d.cwd) {
    host += '/';
    host += p;
  }
  host += '/';
  host += dosPath;
  return true;
}

int open_plain(const std::string& dosPath, int flags) {
  ensure_init();
  if (!plain_name(dosPath))
    return -1;
  DriveState& d = drives[currentDrive];
  if (!ensure_root(d, currentDrive))
    return -1;
  // The current directory, opened again only when the drives changed: a page
  // of articles opens one file after another in one place, and a name looked
  // up from the directory costs the host one step instead of one per
  // component of the whole path.
  static int dirFd = -1;
  static unsigned dirMadeAt = 0;
  if (dirMadeAt != stateChanges) {
    if (dirFd >= 0)
      ::close(dirFd);
    dirFd = ::open(join_host(d.root, d.cwd).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    dirMadeAt = stateChanges;
  }
  if (dirFd < 0)
    return -1;
  return ::openat(dirFd, dosPath.c_str(), flags, 0666);
}

}  // namespace dos

namespace dos {
namespace {

// A decimal article number without leading zero, else 0.
int32_t article_number(const std::string& name) {
  if (name.empty() || name.size() > 10 || name[0] == '0')
    return 0;
  int64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9')
      return 0;
    n = n * 10 + (c - '0');
  }
  return n > INT32_MAX ? 0 : static_cast<int32_t>(n);
}

}  // namespace

bool server_place(const std::string& dosPath, bool isFile, ServerPlace& out) {
  if (!server::any())
    return false;
  ensure_init();
  std::string rest;
  int drive = split_drive(dosPath, rest);
  if (drive == -2)
    return false;
  if (drive == -1)
    drive = currentDrive;
  DriveState& d = drives[drive];
  if (d.server < 0 || !ensure_root(d, drive))
    return false;
  std::vector<std::string> parts = apply_path(d.cwd, rest);
  out = ServerPlace{};
  out.server = d.server;
  out.host = join_host(d.root, parts);
  std::size_t dirCount = parts.size();
  if (isFile) {
    if (parts.empty())
      return false;
    out.number = article_number(parts.back());
    --dirCount;
  }
  out.group = group_of(parts, dirCount);
  return true;
}

void expect_numbered_files(int32_t low, int32_t high) {
  if (!server::any())
    return;
  ensure_init();
  const DriveState& d = drives[currentDrive];
  if (d.server < 0 || d.cwd.empty())
    return;
  server::expect(d.server, group_of(d.cwd, d.cwd.size()), low, high);
}

void fetch_for_program(const std::string& word) {
  if (!server::any() || word.empty())
    return;
  bool path = word.find('\\') != std::string::npos ||
              (word.size() >= 2 && word[1] == ':' && upper_ascii(word[0]) >= 'A' &&
               upper_ascii(word[0]) <= 'Z');
  // A plain word is a name in the current directory only as the program
  // would open it there.
  if (!path && word.find('/') != std::string::npos)
    return;
  ServerPlace place;
  if (server_place(word, true, place) && place.number > 0 && !place.group.empty())
    server::fetch(place.server, place.group, place.number, place.host);
}

}  // namespace dos
