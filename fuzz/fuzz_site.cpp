// The scratch drive C shared by the fuzz targets.
#include "fuzz_site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/terminal/key_script.h"

namespace fuzzsite {
namespace {

// Stays empty until init() has made the directory, which is how init() and remove_tree() tell
// whether a tree exists.
std::string root;

// Removes the scratch tree at exit; it holds only the few files written here.
void remove_tree() {
  if (root.empty())
    return;
  std::string command = "rm -rf '" + root + "'";
  if (std::system(command.c_str()) != 0)
    std::fprintf(stderr, "fuzz: could not remove %s\n", root.c_str());
}

}  // namespace

void init() {
  if (!root.empty())
    return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tidepool-fuzz-XXXXXX";
  // mkdtemp writes the final name over the X's in place, so it needs a writable, NUL-terminated
  // copy of the pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    std::perror("fuzz: mkdtemp");
    std::abort();
  }
  root = buf.data();
  // Registered only after root is set, and once per process, because a repeated init() returns at
  // the top.
  std::atexit(remove_tree);
  ::mkdir((root + "/user").c_str(), 0755);
  ::setenv("TIDEPOOL_DRIVES", ("C=" + root).c_str(), 1);
  std::string err;
  if (dos::init_drives(err) != 0) {
    std::fprintf(stderr, "fuzz: %s\n", err.c_str());
    std::abort();
  }
  kit::set_script_keys({});
}

std::string host_path(const std::string& relative) {
  return root + "/" + relative;
}

void write_file(const std::string& relative, const uint8_t* data, size_t size) {
  std::string path = host_path(relative);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // With size 0 the write is skipped and fopen alone leaves an empty file. The fclose result
  // counts too, since buffered bytes may fail to reach the disk only then.
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

}  // namespace fuzzsite
