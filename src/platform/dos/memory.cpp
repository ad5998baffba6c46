// Free memory as the reader sees it and the buffers counted against it.
#include "platform/dos/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/dos/process.h"

#if defined(__SANITIZE_ADDRESS__)
#define TIDEPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDEPOOL_ASAN 1
#endif
#endif

namespace dos {
namespace {

long heldBytes = 0;

// Below the C library's own threshold calloc clears a block from the heap
// byte by byte, touching every page; a mapping of its own starts on the
// system's zero pages, so what the reader never writes costs nothing.
// Under AddressSanitizer the heap is kept, whose bounds it checks.
#ifdef TIDEPOOL_ASAN
constexpr std::size_t kMapFrom = SIZE_MAX;
#else
constexpr std::size_t kMapFrom = 16384;
#endif

// The number after "MemAvailable:" at the start of a whole line of text,
// -1 when no whole line has it yet.
long available_in(const char* text) {
  constexpr char kKey[] = "MemAvailable:";
  for (const char* line = text; *line;) {
    const char* end = std::strchr(line, '\n');
    if (!end)
      break;
    if (std::strncmp(line, kKey, sizeof kKey - 1) == 0)
      return std::strtol(line + sizeof kKey - 1, nullptr, 10);
    line = end + 1;
  }
  return -1;
}

// MemAvailable from /proc/meminfo in kB, -1 when it is not there. Read
// straight into a buffer of our own, and only until its line has come.
long meminfo_available() {
  int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  char text[4096];
  std::size_t have = 0;
  long kb = -1;
  while (kb < 0 && have < sizeof text - 1) {
    ssize_t got = ::read(fd, text + have, sizeof text - 1 - have);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    have += static_cast<std::size_t>(got);
    text[have] = '\0';
    kb = available_in(text);
  }
  ::close(fd);
  return kb;
}

long host_available() {
  long kb = meminfo_available();
  if (kb >= 0)
    return kb > LONG_MAX / 1024 ? LONG_MAX : kb * 1024;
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
  if (bytes >= kMapFrom) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
      return false;
    data_ = static_cast<char*>(p);
    mapped_ = true;
  } else {
    data_ = static_cast<char*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    if (!data_)
      return false;
  }
  size_ = bytes;
  heldBytes += static_cast<long>(bytes);
  return true;
}

void TrackedBuffer::release() {
  if (!data_)
    return;
  if (!mapped_)
    std::free(data_);
  else if (!proc::ending())  // at the end the mapping goes with the process
    ::munmap(data_, size_);
  mapped_ = false;
  heldBytes -= static_cast<long>(size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace dos
