// Files of the RNEWS and RMAIL adapters.
#include "inn/adapter_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace inn {
namespace {

// Moves whole byte strings from standard input into files. keep_unsent and write_temp_file follow
// one pattern: create a file that did not exist before, fill it through write_all, close it, and
// unlink it if either step failed, so the caller's path is set only for a complete file. TempFile
// adds removal on destruction to write_temp_file.
bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The caller's directory: where standard input's file lies.
std::string unsent_dir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/fd/0", buf, sizeof buf - 1);
  struct stat st;
  // The link names a usable path only for a regular file. A pipe reads like "pipe:[123]", without
  // a leading slash, and a terminal such as /dev/pts/0 fails the S_ISREG test; both fall back to
  // HOME.
  if (n > 0 && buf[0] == '/' && fstat(0, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
  }
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace

int keep_unsent(const std::string& data, std::string& path) {
  std::string dir = unsent_dir();
  if (dir.empty())
    return -1;
  for (int i = 1; i <= 999; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "UNSENT.%03d", i);
    std::string candidate = dir + "/" + name;
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a name already taken moves on to the next number, so existing copies are kept: with
    // UNSENT.001 present the data goes to UNSENT.002.
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
      return -1;
    bool ok = write_all(fd, data);
    // close stands first in the expression so that the descriptor is released even when writing
    // failed.
    ok = close(fd) == 0 && ok;
    if (!ok) {
      unlink(candidate.c_str());
      return -1;
    }
    path = candidate;
    return 0;
  }
  return -1;
}

int write_temp_file(const std::string& data, std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tpinnXXXXXX";
  // mkstemp replaces the X's in place, so tmpl holds the real name from here on.
  int fd = mkstemp(tmpl.data());
  if (fd < 0)
    return -1;
  bool ok = write_all(fd, data);
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(tmpl.c_str());
    return -1;
  }
  path = tmpl;
  return 0;
}

TempFile::~TempFile() {
  if (!path_.empty())
    unlink(path_.c_str());
}

// Meant for one call per object: a second call would replace path_, and the destructor removes
// only the file named there.
int TempFile::write(const std::string& data) {
  return write_temp_file(data, path_);
}

std::string read_stdin() {
  std::string data;
  char buf[65536];
  while (true) {
    ssize_t n = read(0, buf, sizeof buf);
    if (n > 0) {
      data.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return data;
    }
  }
}

}  // namespace inn
