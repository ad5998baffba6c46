// Free memory as the reader sees it and the buffers counted against it.
#include "platform/dos/memory.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace dos {
namespace {

long heldBytes = 0;

long host_available() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "MemAvailable:", 13) == 0) {
        kb = std::strtol(line + 13, nullptr, 10);
        break;
      }
    }
    std::fclose(f);
    if (kb >= 0)
      return kb > LONG_MAX / 1024 ? LONG_MAX : kb * 1024;
  }
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0)
    return 0;
  return pages > LONG_MAX / size ? LONG_MAX : pages * size;
}

}  // namespace

long free_memory() {
  const char* setting = std::getenv("TIDEPOOL_FREE_MEMORY");
  char* end = nullptr;
  errno = 0;
  long given = setting ? std::strtol(setting, &end, 10) : -1;
  if (setting && end != setting && *end == '\0' && errno == 0 && given >= 0) {
    long free = given - heldBytes;
    return free < 0 ? 0 : free;
  }
  // Read once per run: as under DOS, free memory changes only by what the
  // reader itself takes and gives back.
  static const long hostAtFirst = host_available();
  static const long heldAtFirst = heldBytes;
  long free = hostAtFirst - (heldBytes - heldAtFirst);
  return free < 0 ? 0 : free;
}

TrackedBuffer::~TrackedBuffer() {
  release();
}

bool TrackedBuffer::allocate(std::size_t bytes) {
  release();
  if (bytes > static_cast<std::size_t>(LONG_MAX) || static_cast<long>(bytes) > free_memory())
    return false;
  // Cleared by calloc, which leaves fresh pages to the system's zero pages:
  // what the reader never touches costs nothing.
  data_ = static_cast<char*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
  if (!data_)
    return false;
  size_ = bytes;
  heldBytes += static_cast<long>(bytes);
  return true;
}

void TrackedBuffer::release() {
  if (!data_)
    return;
  std::free(data_);
  heldBytes -= static_cast<long>(size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace dos
