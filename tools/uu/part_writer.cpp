// Writes the part files of one encoding.
#include "uu/part_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "uu/fd_write.h"
#include "uu/part_plan.h"
#include "uu/section_line.h"
#include "uu/uu_line.h"

namespace uu {
namespace {

// One part file, closed on every way out.
class PartFile {
 public:
  // Empties an existing file, but refuses a symbolic link as the last path component. On failure
  // fd_ is negative, which is_open reports.
  explicit PartFile(const std::string& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644)) {}
  ~PartFile() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  bool write_all(const std::string& text) { return uu::write_all(fd_, text); }
  // fd_ is cleared first, so the destructor can't close the descriptor twice. The result matters
  // because a write error may show up only here.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string begin_line(unsigned mode, const std::string& name) {
  char octal[8];
  // The mask leaves exactly three octal digits: 0100644 becomes "644".
  std::snprintf(octal, sizeof octal, "%03o", mode & 0777u);
  return std::string("begin ") + octal + " " + name;
}

// offset carries over from one part to the next, so parts must be made in order, starting from 0.
std::string part_text(const EncodeRequest& request, std::size_t& offset, int64_t lines, int number,
                      int count) {
  std::string text = section_line(number, count, request.name) + "\r\n";
  if (number == 1)
    text += begin_line(request.mode, request.name) + "\r\n";
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.data.data());
  for (int64_t i = 0; i < lines; ++i) {
    // Only the last line of the data can be shorter. Empty data has no lines, just those around
    // them.
    int n = static_cast<int>(std::min<std::size_t>(kBytesPerLine, request.data.size() - offset));
    text += encode_line(bytes + offset, n) + "\r\n";
    offset += static_cast<std::size_t>(n);
  }
  if (number == count)
    text += "`\r\nend\r\n";
  return text;
}

void remove_all(const std::vector<std::string>& paths) {
  for (const auto& p : paths) ::unlink(p.c_str());
}

}  // namespace

int write_parts(const EncodeRequest& request, std::vector<std::string>& paths,
                std::string& message) {
  std::vector<int64_t> plan =
      plan_parts(static_cast<int64_t>(request.data.size()), request.linesPerPart, request.headroom);
  int count = static_cast<int>(plan.size());
  std::size_t offset = 0;
  paths.clear();
  for (int k = 1; k <= count; ++k) {
    // A single part has no number. Three parts of NEWS become NEWS1.UUE to NEWS3.UUE, the sequence
    // next_part_file follows.
    std::string path = request.base + (count == 1 ? "" : std::to_string(k)) + ".UUE";
    PartFile file(path);
    if (!file.is_open()) {
      // errno is read before remove_all, whose unlink calls could change it.
      message = path + ": " + std::strerror(errno);
      remove_all(paths);
      paths.clear();
      return -1;
    }
    // Listed before writing, so that a part that fails midway is removed along with the earlier
    // ones.
    paths.push_back(path);
    std::string text = part_text(request, offset, plan[static_cast<std::size_t>(k - 1)], k, count);
    if (!file.write_all(text) || !file.close()) {
      message = path + ": " + std::strerror(errno ? errno : EIO);
      remove_all(paths);
      paths.clear();
      return -1;
    }
  }
  return 0;
}

}  // namespace uu
