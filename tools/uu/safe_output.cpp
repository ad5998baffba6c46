// Writes a decoded file into the current directory.
#include "uu/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "uu/fd_write.h"
#include "uu/name_check.h"

namespace uu {
namespace {

// The scratch file until it is renamed; removed on every other way out.
class ScratchFile {
 public:
  ScratchFile() : fd_(::mkstemp(path_)) {}
  ~ScratchFile() {
    if (fd_ >= 0)
      ::close(fd_);
    if (!kept_)
      ::unlink(path_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const char* path() const { return path_; }
  bool write_all(const std::string& data) { return uu::write_all(fd_, data); }
  bool finish(unsigned mode) {
    bool ok = ::fchmod(fd_, static_cast<mode_t>(mode)) == 0;
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 && ok;
  }
  void keep() { kept_ = true; }

 private:
  char path_[32] = ".uudecode-XXXXXX";
  int fd_;
  bool kept_ = false;
};

int fail(std::string& message, const std::string& what) {
  message = shown_name(what) + ": " + std::strerror(errno ? errno : EIO);
  return -1;
}

}  // namespace

std::string local_name(const std::string& name) {
  std::size_t cut = name.find_last_of("/\\:");
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  if (last == "." || last == "..")
    return "";
  return last;
}

int write_local_file(const std::string& name, unsigned mode, const std::string& data,
                     std::string& message) {
  std::string refusal = name_refusal(name);
  if (!refusal.empty()) {
    message = "refused the name \"" + shown_name(name) + "\": " + refusal;
    return -1;
  }
  std::string target = local_name(name);
  if (target.empty()) {
    message = "no usable file name in \"" + shown_name(name) + "\"";
    return -1;
  }
  // A file already there is the caller's (the join file, usertp.cfg): the
  // decoded data must not take its place. A link is replaced, never followed.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    message = shown_name(target) + ": a file of that name is there already";
    return -1;
  }
  ScratchFile scratch;
  if (!scratch.is_open())
    return fail(message, "cannot create a file in the current directory");
  // Read and write bits only: a decoded file is data, never a program.
  if (!scratch.write_all(data) || !scratch.finish((mode & 0666u) | 0600u))
    return fail(message, target);
  if (::rename(scratch.path(), target.c_str()) != 0)
    return fail(message, target);
  scratch.keep();
  return 0;
}

}  // namespace uu
