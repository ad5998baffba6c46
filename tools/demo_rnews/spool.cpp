// Numbered article files, written whole before they get their name.
#include "demo_rnews/spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Files data under the next free number in a directory. highest_number gives a caller its starting
// point; store_numbered then writes a dot-named temporary, syncs it, hard-links it to a number and
// removes the temporary name. A numbered name therefore appears only once its content is complete,
// and two writers cannot end up with the same number.
long highest_number(const std::string& dir) {
  long high = 0;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr)
    return 0;
  while (dirent* e = readdir(d)) {
    const char* name = e->d_name;
    size_t len = std::strlen(name);
    // Nine digits fit a long even where it has 32 bits. Names such as "12.reason" or ".rnews.812"
    // fail the digit test and do not count.
    if (len == 0 || len > 9 || std::strspn(name, "0123456789") != len)
      continue;
    long n = std::strtol(name, nullptr, 10);
    if (n > high)
      high = n;
  }
  closedir(d);
  return high;
}

long store_numbered(const std::string& dir, long first, const std::string& data, std::string& err) {
  std::string tmp = dir + "/.rnews." + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    err = "cannot write in " + dir + ": " + std::strerror(errno);
    return -1;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      err = "cannot write in " + dir + ": " + std::strerror(errno);
      close(fd);
      unlink(tmp.c_str());
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  // Some write errors surface only at fsync or close, so no number is linked until both have
  // succeeded.
  if (fsync(fd) != 0 || close(fd) != 0) {
    err = "cannot write in " + dir + ": " + std::strerror(errno);
    unlink(tmp.c_str());
    return -1;
  }
  // link() never replaces: a number somebody else took is skipped.
  for (long number = first; number < first + 1000; ++number) {
    std::string target = dir + "/" + std::to_string(number);
    if (link(tmp.c_str(), target.c_str()) == 0) {
      unlink(tmp.c_str());
      return number;
    }
    // Only a taken number leads to the next try: with first 5 and files 5 and 6 present, the
    // article becomes 7. Other errors end the loop with errno kept for the message.
    if (errno != EEXIST)
      break;
  }
  err = "cannot name the article in " + dir + ": " + std::strerror(errno);
  unlink(tmp.c_str());
  return -1;
}
