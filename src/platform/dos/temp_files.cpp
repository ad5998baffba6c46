// The list of temporary files and the exit hook that removes what is left.
#include "platform/dos/temp_files.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/dos/process.h"

namespace dos {
namespace {

// Host paths: the current directory may have changed by the time they go.
std::vector<std::string>& kept() {
  static std::vector<std::string> paths;
  return paths;
}

void remove_left_over(int) {
  for (const std::string& host : kept()) ::unlink(host.c_str());
  kept().clear();
}

}  // namespace

void keep_temp_file(const std::string& dosPath) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    proc::add_exit_hook(remove_left_over);
  }
  std::string host = resolve(dosPath);
  if (!host.empty())
    kept().push_back(host);
}

int drop_temp_file(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  auto& paths = kept();
  paths.erase(std::remove(paths.begin(), paths.end(), host), paths.end());
  return remove_file(dosPath);
}

}  // namespace dos
