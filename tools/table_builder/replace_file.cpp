// Files replaced in one step.
#include "table_builder/replace_file.h"

#include <cstdio>
#include <fstream>

namespace tables {

// The data goes to a temporary name in the target's own directory, which keeps the later rename
// within one directory and lets it swap the file in one step. The stream is closed before it is
// checked, because buffered bytes may fail only when flushed.
bool write_beside(const std::string& path, const std::string& data, std::string& err) {
  std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) {
    std::remove(tmp.c_str());
    err = "cannot write " + path;
    return false;
  }
  return true;
}

bool move_into_place(const std::string& path, std::string& err) {
  std::string tmp = path + ".tmp";
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    err = "cannot write " + path;
    return false;
  }
  return true;
}

void discard_beside(const std::string& path) {
  std::remove((path + ".tmp").c_str());
}

bool replace_file(const std::string& path, const std::string& data, std::string& err) {
  // A failed write ends here, before the rename could touch the target.
  return write_beside(path, data, err) && move_into_place(path, err);
}

}  // namespace tables
