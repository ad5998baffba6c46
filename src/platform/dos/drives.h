// DOS drives and per-drive current directories mapped onto host directories
// (TIDEPOOL_DRIVES), and DOS path resolution with case-insensitive matching.
#pragma once

#include <cstdint>
#include <string>

namespace dos {

// Reads TIDEPOOL_DRIVES ("C=/srv/bbs;D=/srv/news"; unset: C is "/") and takes
// the current drive and directory from the host working directory. Returns 0,
// or -1 with a one-line explanation in `err` when the setting is malformed.
int init_drives(std::string& err);

// Highest mapped drive number plus one (A = 0).
int drive_count();

// The current drive, 0 = A.
int current_drive();

// Makes `drive` (0 = A) current when it is mapped (the host working directory
// follows it) and answers the number of drives, as DOS does.
int select_drive(int drive);

// Current directory of `drive` (-1: the current drive) in DOS form with a
// leading backslash and without drive letter, e.g. "\NEWS\COMP" or "\".
std::string current_dir(int drive = -1);

// DOS chdir: `path` may begin with a drive letter and colon (then that drive's
// current directory changes, not the current drive). 0 on success, -1 when the
// directory does not exist or the drive is not mapped.
int change_dir(const std::string& path);

// The host path for a DOS path (either separator; relative paths relative to
// the current directory of their drive). Existing components are matched
// exactly, else ignoring the case of a-z; missing ones keep their spelling.
// Empty when the drive is not mapped.
std::string resolve(const std::string& dosPath);
// resolve for a path known not to exist as spelled: `respelled` tells
// whether some component was found in another case, the only way the result
// can name a file that exists.
std::string resolve_missing(const std::string& dosPath, bool& respelled);

// For a plain name (no drive, no separator, not "." or ".."): true, with
// `host` the name under the host directory of the current directory as
// resolved when it was entered. Touches no file; the name may not exist.
bool plain_host_path(const std::string& dosPath, std::string& host);
// For a plain name: opens it as
// open(2) would, with `flags`, in the host directory of the current directory
// as resolved when it was entered. The descriptor, or -1 when the name is not
// plain or cannot be opened there.
int open_plain(const std::string& dosPath, int flags);

// The host path `dosPath` names when every component is spelled as on the
// host: what resolve gives whenever that path exists. Touches no file; false
// when the drive is not mapped.
bool exact_host_path(const std::string& dosPath, std::string& host);

// A path on a server drive taken apart: its server, the group its
// directory names (empty at the drive's root), the host path that stands
// for it in the cache and, for a file, the article number its name is (0
// when it is none).
struct ServerPlace {
  int server = -1;
  std::string group;
  int32_t number = 0;
  std::string host;
};
// False when the path is not on a server drive. `isFile`: the last
// component names a file of the directory.
bool server_place(const std::string& dosPath, bool isFile, ServerPlace& out);

}  // namespace dos
