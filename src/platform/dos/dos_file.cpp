// DOS files over host files: text-mode line ends and Ctrl-Z, on-disk
// positions, and the single-file services (length, delete, rename, temp names).
#include "platform/dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"

namespace dos {
namespace {

constexpr int kCtrlZ = 0x1A;

struct OpenMode {
  int flags = 0;
  const char* stdioMode = "r";
  bool text = true;
};

bool parse_mode(const char* mode, OpenMode& out) {
  if (!mode || !*mode)
    return false;
  bool plus = false;
  bool exclusive = false;
  for (const char* p = mode + 1; *p; ++p) {
    switch (*p) {
      case '+':
        plus = true;
        break;
      case 'b':
        out.text = false;
        break;
      case 't':
        out.text = true;
        break;
      case 'x':
        exclusive = true;
        break;
      default:
        return false;
    }
  }
  switch (mode[0]) {
    case 'r':
      out.flags = plus ? O_RDWR : O_RDONLY;
      out.stdioMode = plus ? "r+" : "r";
      exclusive = false;
      break;
    case 'w':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      out.stdioMode = plus ? "r+" : "w";
      break;
    case 'a':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      out.stdioMode = plus ? "a+" : "a";
      break;
    default:
      return false;
  }
  // Exclusive create never reuses a name, whatever it points to.
  if (exclusive)
    out.flags |= O_EXCL | O_NOFOLLOW;
  out.flags |= O_CLOEXEC;
  return true;
}

}  // namespace

File::~File() {
  close();
}

File::File(File&& other) noexcept {
  *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fp_ = std::exchange(other.fp_, nullptr);
    lastOp_ = other.lastOp_;
    text_ = other.text_;
    eof_ = other.eof_;
    error_ = other.error_;
    sawCtrlZ_ = other.sawCtrlZ_;
  }
  return *this;
}

int File::open(const std::string& dosPath, const char* mode) {
  close();
  OpenMode m;
  if (!parse_mode(mode, m))
    return -1;
  if (fault::take_open_fault(dosPath))
    return -1;
  std::string host = resolve(dosPath);
  if (host.empty())
    return -1;
  // Non-blocking so that a FIFO cannot hang the open; only regular files and
  // devices (the null device) are taken.
  int fd = ::open(host.c_str(), m.flags | O_NONBLOCK, 0666);
  if (fd < 0)
    return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fp_ = ::fdopen(fd, m.stdioMode);
  if (!fp_) {
    ::close(fd);
    return -1;
  }
  text_ = m.text;
  lastOp_ = LastOp::None;
  eof_ = error_ = sawCtrlZ_ = false;
  return 0;
}

int File::close() {
  if (!fp_)
    return 0;
  int rc = std::fclose(fp_);
  fp_ = nullptr;
  if (fault::take_close_fault())
    rc = EOF;
  return rc == 0 ? 0 : -1;
}

// stdio needs a positioning call between reading and writing.
void File::switch_to(LastOp op) {
  if (lastOp_ != LastOp::None && lastOp_ != op)
    std::fseek(fp_, 0, SEEK_CUR);
  lastOp_ = op;
}

int File::next_text_char() {
  if (sawCtrlZ_)
    return EOF;
  int c = getc_unlocked(fp_);
  if (c == EOF) {
    if (std::ferror(fp_))
      error_ = true;
    eof_ = true;
    return EOF;
  }
  if (c == kCtrlZ) {
    // Stay on the Ctrl-Z so that tell() reports where the data ends.
    std::ungetc(c, fp_);
    sawCtrlZ_ = eof_ = true;
    return EOF;
  }
  if (c == '\r') {
    int n = getc_unlocked(fp_);
    if (n == '\n')
      return '\n';
    if (n != EOF)
      std::ungetc(n, fp_);
    return '\r';
  }
  return c;
}

long File::read(void* buf, long n) {
  if (!fp_ || n < 0)
    return -1;
  switch_to(LastOp::Read);
  char* out = static_cast<char*>(buf);
  if (!text_) {
    std::size_t got = std::fread(out, 1, static_cast<std::size_t>(n), fp_);
    if (got < static_cast<std::size_t>(n)) {
      if (std::ferror(fp_)) {
        error_ = true;
        if (got == 0)
          return -1;
      }
      eof_ = true;
    }
    return static_cast<long>(got);
  }
  long got = 0;
  while (got < n) {
    int c = next_text_char();
    if (c == EOF)
      break;
    out[got++] = static_cast<char>(c);
  }
  if (got == 0 && error_)
    return -1;
  return got;
}

bool File::gets(char* buf, int size) {
  if (!fp_ || !buf || size <= 0)
    return false;
  switch_to(LastOp::Read);
  int got = 0;
  while (got < size - 1) {
    int c = text_ ? next_text_char() : getc_unlocked(fp_);
    if (c == EOF) {
      eof_ = true;
      if (std::ferror(fp_))
        error_ = true;
      break;
    }
    buf[got++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  buf[got] = '\0';
  return got > 0;
}

long File::write(const void* buf, long n) {
  if (!fp_ || n < 0)
    return -1;
  if (n == 0)
    return 0;
  switch_to(LastOp::Write);
  const char* in = static_cast<const char*>(buf);
  std::string disk;
  if (text_) {
    disk.reserve(static_cast<std::size_t>(n) + 16);
    for (long i = 0; i < n; ++i) {
      if (in[i] == '\n')
        disk.push_back('\r');
      disk.push_back(in[i]);
    }
  } else {
    disk.assign(in, static_cast<std::size_t>(n));
  }
  long want = static_cast<long>(disk.size());
  long allowed = fault::write_allowance(want);
  std::size_t put = std::fwrite(disk.data(), 1, static_cast<std::size_t>(allowed), fp_);
  // Flushed at once so that a full disk shows on the write that hit it.
  bool flushed = std::fflush(fp_) == 0 && !fault::take_flush_fault();
  bool ok = flushed && put == static_cast<std::size_t>(want);
  if (!ok) {
    error_ = true;
    return -1;
  }
  return n;
}

long File::tell() {
  if (!fp_)
    return -1;
  return std::ftell(fp_);
}

int File::seek(long offset) {
  if (!fp_ || offset < 0)
    return -1;
  if (std::fseek(fp_, offset, SEEK_SET) != 0)
    return -1;
  lastOp_ = LastOp::None;
  eof_ = sawCtrlZ_ = false;
  return 0;
}

long File::length() {
  if (!fp_)
    return -1;
  std::fflush(fp_);
  struct stat st;
  if (::fstat(::fileno(fp_), &st) != 0)
    return -1;
  return static_cast<long>(st.st_size);
}

int File::truncate(long len) {
  if (!fp_ || len < 0)
    return -1;
  std::fflush(fp_);
  return ::ftruncate(::fileno(fp_), len) == 0 ? 0 : -1;
}

int File::sync() {
  if (!fp_)
    return -1;
  if (std::fflush(fp_) != 0 || fault::take_flush_fault() || fault::take_sync_fault() ||
      ::fsync(::fileno(fp_)) != 0) {
    error_ = true;
    return -1;
  }
  return 0;
}

long file_length(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  return static_cast<long>(st.st_size);
}

bool file_exists(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0;
}

bool is_plain_or_missing(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  struct stat st;
  if (host.empty())
    return true;
  if (::lstat(host.c_str(), &st) != 0)
    return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

int remove_file(const std::string& dosPath) {
  if (fault::take_remove_fault())
    return -1;
  std::string host = resolve(dosPath);
  struct stat st;
  if (host.empty() || ::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    return -1;
  return ::unlink(host.c_str()) == 0 ? 0 : -1;
}

int rename_file(const std::string& from, const std::string& to) {
  if (fault::take_rename_fault())
    return -1;
  std::string src = resolve(from);
  std::string dst = resolve(to);
  if (src.empty() || dst.empty())
    return -1;
  return ::rename(src.c_str(), dst.c_str()) == 0 ? 0 : -1;
}

int sync_directory_of(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  if (host.empty())
    return -1;
  std::size_t cut = host.rfind('/');
  std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : host.substr(0, cut);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  int rc = ::fsync(fd);
  ::close(fd);
  return rc == 0 ? 0 : -1;
}

std::string temp_name() {
  static unsigned counter = static_cast<unsigned>(::getpid()) * 7919u;
  for (int tries = 0; tries < 1000000; ++tries) {
    counter = (counter + 1) % 1000000u;
    std::string digits = std::to_string(counter);
    std::string name = "TP" + std::string(6 - digits.size(), '0') + digits + ".$$$";
    if (!file_exists(name))
      return name;
  }
  return "";
}

std::string create_temp_file(const std::string& dir) {
  static int counter = 0;
  // Taken names are skipped; any other failure ends the search.
  for (int tries = 0; tries < 10000; ++tries) {
    std::string path = dir + "\\TMP" + std::to_string(++counter) + ".$$$";
    File file;
    if (file.open(path, "wbx") == 0)
      return file.close() == 0 ? path : std::string();
    if (!file_exists(path))
      return "";
  }
  return "";
}

}  // namespace dos
