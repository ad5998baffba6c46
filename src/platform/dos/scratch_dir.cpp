// A scratch directory of the run and the moves out of it.
#include "platform/dos/scratch_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/dos/dir_listing.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/dos/process.h"

namespace dos {
namespace {

// Host paths of the directories still there, for the exit hook. Never
// destroyed: a scratch directory that is itself static goes after it.
std::vector<std::string>& live() {
  static auto* paths = new std::vector<std::string>;
  return *paths;
}

void remove_tree(const std::string& host) {
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
}

void remove_left_over(int) {
  for (const std::string& host : live()) remove_tree(host);
  live().clear();
}

}  // namespace

ScratchDir::~ScratchDir() {
  remove();
}

int ScratchDir::create(const std::string& parent, const std::string& stem) {
  static int counter = 0;
  static bool hooked = false;
  remove();
  for (int tries = 0; tries < 10000; ++tries) {
    std::string dosPath = parent + "\\" + stem + std::to_string(++counter) + ".$$$";
    if (file_exists(dosPath))
      continue;
    std::string host = resolve(dosPath);
    if (host.empty())
      return -1;
    if (::mkdir(host.c_str(), 0700) != 0) {
      if (errno == EEXIST)
        continue;
      return -1;
    }
    if (!hooked) {
      hooked = true;
      proc::add_exit_hook(remove_left_over);
    }
    dosPath_ = dosPath;
    host_ = host;
    live().push_back(host);
    return 0;
  }
  return -1;
}

std::vector<std::string> ScratchDir::entries() const {
  std::vector<std::string> names;
  DirListing listing;
  if (host_.empty() || !listing.open(host_))
    return names;
  std::string_view name;
  while (listing.next(name)) {
    if (name != "." && name != "..")
      names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int ScratchDir::move_out(const std::string& name, const std::string& target) const {
  // A backslash is a separator in a DOS path: such a name would lead out.
  if (host_.empty() || name.find_first_of("\\/") != std::string::npos || name == "." ||
      name == "..")
    return -1;
  return rename_new(dosPath_ + "\\" + name, target);
}

void ScratchDir::remove() {
  if (host_.empty())
    return;
  remove_tree(host_);
  auto& paths = live();
  paths.erase(std::remove(paths.begin(), paths.end(), host_), paths.end());
  host_.clear();
  dosPath_.clear();
}

}  // namespace dos
