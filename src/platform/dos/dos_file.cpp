// DOS files over host files: text-mode line ends and Ctrl-Z, on-disk
// positions, and the single-file services (length, delete, rename, temp names).
#include "platform/dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"
#include "platform/dos/server_drive.h"

namespace dos {
namespace {

constexpr int kCtrlZ = 0x1A;
constexpr long kBufferSize = File::kReadBuffer;  // 4 KB of text even when every line ends in CR LF

// The read buffer of the last file let go, for the next one: a page of
// articles opened one after another allocates one buffer, not one each.
// A plain pointer, so that it outlives every file, static ones too.
char* spareBuffer = nullptr;

struct OpenMode {
  int flags = 0;
  bool text = true;
};

bool parse_mode(const char* mode, OpenMode& out) {
  if (!mode || !*mode)
    return false;
  bool plus = false;
  bool exclusive = false;
  bool noFollow = false;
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
      case 'n':
        noFollow = true;
        break;
      default:
        return false;
    }
  }
  switch (mode[0]) {
    case 'r':
      out.flags = plus ? O_RDWR : O_RDONLY;
      exclusive = false;
      break;
    case 'w':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      return false;
  }
  // Exclusive create never reuses a name, whatever it points to.
  if (exclusive)
    out.flags |= O_EXCL | O_NOFOLLOW;
  if (noFollow)
    out.flags |= O_NOFOLLOW;
  out.flags |= O_CLOEXEC;
  return true;
}

// Opens the host file of `dosPath`. The path as spelled is tried directly
// first: when that succeeds, full resolution would have matched every
// component exactly and named the same file. Creating opens always resolve,
// so that they reuse a name of another case.
int open_host(const std::string& dosPath, int flags) {
  if (!(flags & O_CREAT)) {
    int fd = open_plain(dosPath, flags);
    // A plain name's directory may have been made anew since it was
    // entered, so only the path as spelled tells that the file is missing.
    bool missing = false;
    if (fd < 0 && dosPath.find_first_of("\\/:") != std::string::npos) {
      std::string host;
      if (exact_host_path(dosPath, host)) {
        fd = ::open(host.c_str(), flags, 0666);
        missing = fd < 0 && errno == ENOENT;
      }
    }
    if (fd >= 0)
      return fd;
    // Missing as spelled: only a name found in another case is worth a
    // second open.
    if (missing) {
      bool respelled = false;
      std::string host = resolve_missing(dosPath, respelled);
      if (host.empty())
        return -1;
      if (!respelled) {
        errno = ENOENT;
        return -1;
      }
      return ::open(host.c_str(), flags, 0666);
    }
  }
  std::string host = resolve(dosPath);
  if (host.empty())
    return -1;
  return ::open(host.c_str(), flags, 0666);
}

// An article of a server drive: fetched into the cache unless it is there.
// True when the path is one (whether or not the fetch worked), with its
// place.
bool server_article(const std::string& dosPath, ServerPlace& place) {
  return server::any() && server_place(dosPath, true, place) && place.number > 0 &&
         !place.group.empty();
}

void fetch_if_article(const std::string& dosPath) {
  ServerPlace place;
  if (server_article(dosPath, place))
    server::fetch(place.server, place.group, place.number, place.host);
}

}  // namespace

File::~File() {
  close();
  if (buf_ && !spareBuffer)
    spareBuffer = buf_.release();
}

File::File(File&& other) noexcept {
  *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    buf_ = std::move(other.buf_);
    pos_ = std::exchange(other.pos_, 0);
    len_ = std::exchange(other.len_, 0);
    ctrlZ_ = other.ctrlZ_;
    lastShort_ = other.lastShort_;
    openLength_ = other.openLength_;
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
  return open_host_file(dosPath, m.flags, m.text);
}

int File::open_start(const std::string& dosPath, long n, std::string_view& bytes) {
  bytes = {};
  close();
  ServerPlace place;
  struct stat st;
  if (server_article(dosPath, place) && ::stat(place.host.c_str(), &st) != 0)
    return open_overview_start(place, n, bytes);
  if (open_host_file(dosPath, O_RDONLY | O_CLOEXEC, false) != 0)
    return -1;
  // What read_in_place would give, without its steps: the buffer is empty.
  if (!buf_)
    buf_.reset(spareBuffer ? std::exchange(spareBuffer, nullptr) : new char[kBufferSize]);
  n = std::clamp(n, 0L, kBufferSize);
  ssize_t got;
  do {
    got = ::read(fd_, buf_.get(), static_cast<std::size_t>(n));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    error_ = true;
    got = 0;
  }
  pos_ = len_ = static_cast<long>(got);
  lastShort_ = eof_ = got < n;
  bytes = std::string_view(buf_.get(), static_cast<std::size_t>(got));
  return 0;
}

int File::open_overview_start(const ServerPlace& place, long n, std::string_view& bytes) {
  std::string start;
  long length = 0;
  if (server::overview_start(place.server, place.group, place.number, start, length) != 0) {
    errno = ENOENT;
    return -1;
  }
  if (!buf_)
    buf_.reset(spareBuffer ? std::exchange(spareBuffer, nullptr) : new char[kBufferSize]);
  n = std::clamp(n, 0L, kBufferSize);
  auto got = std::min(static_cast<std::size_t>(n), start.size());
  std::memcpy(buf_.get(), start.data(), got);
  // Nothing stays open: the start is all there is to read.
  pos_ = len_ = static_cast<long>(got);
  lastShort_ = eof_ = true;
  openLength_ = length;
  text_ = false;
  error_ = sawCtrlZ_ = false;
  bytes = std::string_view(buf_.get(), got);
  return 0;
}

int File::open_host_file(const std::string& dosPath, int flags, bool text) {
  if (fault::take_open_fault(dosPath))
    return -1;
  if ((flags & O_ACCMODE) == O_RDONLY)
    fetch_if_article(dosPath);
  // Non-blocking so that a FIFO cannot hang the open; only regular files and
  // devices (the null device) are taken.
  int fd = open_host(dosPath, flags | O_NONBLOCK);
  if (fd < 0)
    return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  // The flag means nothing to a regular file.
  if (S_ISCHR(st.st_mode))
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  fault::note_open(dosPath, fd);
  pos_ = len_ = 0;
  lastShort_ = false;
  openLength_ = static_cast<long>(st.st_size);
  text_ = text;
  eof_ = error_ = sawCtrlZ_ = false;
  return 0;
}

int File::close() {
  if (fd_ < 0)
    return 0;
  bool injected = fault::take_close_fault(fd_);
  int rc = ::close(fd_);
  fd_ = -1;
  pos_ = len_ = 0;
  if (injected)
    rc = -1;
  return rc == 0 ? 0 : -1;
}

// Reads behind what is left of the buffer: the bytes read, 0 at the end, -1
// on error.
long File::fill() {
  if (!buf_)
    buf_.reset(spareBuffer ? std::exchange(spareBuffer, nullptr) : new char[kBufferSize]);
  long left = len_ - pos_;
  if (left > 0 && pos_ > 0)
    std::memmove(buf_.get(), buf_.get() + pos_, static_cast<std::size_t>(left));
  pos_ = 0;
  len_ = left;
  ssize_t got;
  do {
    got = ::read(fd_, buf_.get() + len_, static_cast<std::size_t>(kBufferSize - len_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    error_ = true;
    return -1;
  }
  lastShort_ = got < kBufferSize - left;
  len_ += got;
  if (text_) {
    const void* z = std::memchr(buf_.get(), kCtrlZ, static_cast<std::size_t>(len_));
    ctrlZ_ = z ? static_cast<const char*>(z) - buf_.get() : len_;
  }
  return got;
}

// Puts the file position back where the reader stands, for a write or a
// length change.
int File::drop_read_ahead() {
  long ahead = len_ - pos_;
  pos_ = len_ = 0;
  if (ahead > 0 && ::lseek(fd_, -ahead, SEEK_CUR) < 0)
    return -1;
  return 0;
}

// One character for gets: text translation as in read_text.
int File::next_char() {
  if (sawCtrlZ_)
    return EOF;
  if (pos_ >= len_ && fill() <= 0)
    return EOF;
  unsigned char c = static_cast<unsigned char>(buf_[pos_]);
  if (!text_) {
    ++pos_;
    return c;
  }
  if (c == kCtrlZ) {
    // Stay on the Ctrl-Z so that tell() reports where the data ends.
    sawCtrlZ_ = true;
    return EOF;
  }
  ++pos_;
  if (c == '\r' && (pos_ < len_ || fill() > 0) && buf_[pos_] == '\n') {
    ++pos_;
    return '\n';
  }
  return c;
}

// CR LF becomes LF, a lone CR stays, a Ctrl-Z ends the data. Runs without
// either are copied whole.
long File::read_text(char* out, long n) {
  long got = 0;
  bool mayRead = true;
  while (got < n && !sawCtrlZ_) {
    if (pos_ >= len_) {
      // A short read was the end of the file; asking again only to hear so
      // costs a call per file.
      if (!mayRead || fill() <= 0)
        break;
      mayRead = !lastShort_;
    }
    if (pos_ >= ctrlZ_) {
      sawCtrlZ_ = true;
      break;
    }
    // Up to the Ctrl-Z the fill found, and up to the next CR.
    const char* from = buf_.get() + pos_;
    std::size_t span = static_cast<std::size_t>(std::min(ctrlZ_ - pos_, n - got));
    const void* cr = std::memchr(from, '\r', span);
    std::size_t plain = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : span;
    std::memcpy(out + got, from, plain);
    got += static_cast<long>(plain);
    pos_ += static_cast<long>(plain);
    if (cr) {
      ++pos_;
      if (pos_ >= len_)
        fill();
      bool pair = pos_ < len_ && buf_[pos_] == '\n';
      if (pair)
        ++pos_;
      out[got++] = pair ? '\n' : '\r';
    }
  }
  return got;
}

// A line that reaches past the buffer, the last one, or the end.
std::string_view File::read_line_rest() {
  if (fd_ < 0 || !text_)
    return {};
  for (;;) {
    if (sawCtrlZ_)
      return {};
    if (pos_ >= len_ && (lastShort_ || error_ || fill() <= 0)) {
      eof_ = true;
      return {};
    }
    if (pos_ >= ctrlZ_) {
      sawCtrlZ_ = true;
      return {};
    }
    char* from = buf_.get() + pos_;
    auto span = static_cast<std::size_t>(ctrlZ_ - pos_);
    if (std::memchr(from, '\n', span))
      return read_line_in_place();
    // No line feed before the Ctrl-Z or the end of the file: the rest is
    // the last line.
    if (ctrlZ_ < len_ || lastShort_) {
      pos_ = ctrlZ_;
      return std::string_view(from, span);
    }
    if (pos_ > 0 || len_ < kBufferSize) {
      // What a failed read leaves stands as the last line.
      if (fill() < 0) {
        pos_ = len_;
        return std::string_view(buf_.get(), static_cast<std::size_t>(len_));
      }
      continue;
    }
    // A full buffer without a line end: a piece of a long line, short of
    // a last CR that may pair with an LF still to come.
    if (from[span - 1] == '\r')
      --span;
    pos_ += static_cast<long>(span);
    return std::string_view(from, span);
  }
}

long File::read_binary(char* out, long n) {
  long got = std::min(n, len_ - pos_);
  if (got > 0) {
    std::memcpy(out, buf_.get() + pos_, static_cast<std::size_t>(got));
    pos_ += got;
  }
  bool mayRead = true;
  while (got < n && mayRead) {
    long want = n - got;
    if (want < kBufferSize) {
      if (fill() <= 0)
        break;
      mayRead = !lastShort_;
      long take = std::min(want, len_ - pos_);
      std::memcpy(out + got, buf_.get() + pos_, static_cast<std::size_t>(take));
      pos_ += take;
      got += take;
      continue;
    }
    // Large reads go straight into the caller's memory.
    ssize_t r = ::read(fd_, out + got, static_cast<std::size_t>(want));
    if (r < 0 && errno == EINTR)
      continue;
    if (r < 0) {
      error_ = true;
      break;
    }
    if (r == 0)
      break;
    got += r;
    mayRead = r == want;
  }
  return got;
}

std::string_view File::read_in_place(long n) {
  if (fd_ < 0 || text_ || n <= 0)
    return {};
  n = std::min(n, kBufferSize);
  if (len_ - pos_ < n)
    fill();
  long take = std::min(n, len_ - pos_);
  if (take < n)
    eof_ = true;
  if (take <= 0)
    return {};
  std::string_view bytes(buf_.get() + pos_, static_cast<std::size_t>(take));
  pos_ += take;
  return bytes;
}

long File::read(void* buf, long n) {
  if (fd_ < 0 || n < 0)
    return -1;
  char* out = static_cast<char*>(buf);
  long got = text_ ? read_text(out, n) : read_binary(out, n);
  if (got < n)
    eof_ = true;
  if (got == 0 && error_)
    return -1;
  return got;
}

bool File::gets(char* buf, int size) {
  if (fd_ < 0 || !buf || size <= 0)
    return false;
  int got = 0;
  while (got < size - 1) {
    int c = next_char();
    if (c == EOF) {
      eof_ = true;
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
  if (fd_ < 0 || n < 0)
    return -1;
  if (n == 0)
    return 0;
  if (drop_read_ahead() != 0) {
    error_ = true;
    return -1;
  }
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
  // Written at once so that a full disk shows on the write that hit it.
  long put = 0;
  while (put < allowed) {
    ssize_t r = ::write(fd_, disk.data() + put, static_cast<std::size_t>(allowed - put));
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      break;
    put += r;
  }
  // An injected flush fault comes after the data was taken, as a delayed
  // write error would.
  bool flushed = !fault::take_flush_fault();
  if (!flushed || put != want) {
    error_ = true;
    return -1;
  }
  return n;
}

long File::tell() {
  if (fd_ < 0)
    return -1;
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0)
    return -1;
  return static_cast<long>(at) - (len_ - pos_);
}

int File::seek(long offset) {
  if (fd_ < 0 || offset < 0)
    return -1;
  pos_ = len_ = 0;
  if (::lseek(fd_, offset, SEEK_SET) < 0)
    return -1;
  eof_ = sawCtrlZ_ = false;
  return 0;
}

long File::length() {
  if (fd_ < 0)
    return -1;
  struct stat st;
  if (::fstat(fd_, &st) != 0)
    return -1;
  return static_cast<long>(st.st_size);
}

int File::truncate(long len) {
  if (fd_ < 0 || len < 0)
    return -1;
  return ::ftruncate(fd_, len) == 0 ? 0 : -1;
}

int File::sync() {
  if (fd_ < 0)
    return -1;
  if (fault::take_flush_fault() || fault::take_sync_fault() || ::fsync(fd_) != 0) {
    error_ = true;
    return -1;
  }
  return 0;
}

long file_length(const std::string& dosPath) {
  fetch_if_article(dosPath);
  std::string host = resolve(dosPath);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  return static_cast<long>(st.st_size);
}

bool file_exists(const std::string& dosPath) {
  fetch_if_article(dosPath);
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

int rename_new(const std::string& from, const std::string& to) {
  if (fault::take_rename_fault())
    return -1;
  std::string src = resolve(from);
  struct stat st;
  if (src.empty() || ::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  if (file_exists(to))
    return 1;
  std::string dst = resolve(to);
  if (dst.empty())
    return -1;
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno == EEXIST)
    return 1;
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system that cannot rename without replacing: a link cannot
  // replace either.
  if (::link(src.c_str(), dst.c_str()) != 0)
    return errno == EEXIST ? 1 : -1;
  ::unlink(src.c_str());
  return 0;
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
