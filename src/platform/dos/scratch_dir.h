// A fresh, empty directory of the run inside a given directory, where an
// outside program writes its files before the reader looks at each of them.
// It goes with everything in it when the object does, or when the process
// ends first (a hang-up while the program runs).
#pragma once

#include <string>
#include <vector>

namespace dos {

class ScratchDir {
 public:
  ScratchDir() = default;
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Makes "<stem><n>.$$$" in `parent` (a DOS path), exclusively, so that it
  // can never be a directory that was there before. 0, or -1 when none could
  // be made.
  int create(const std::string& parent, const std::string& stem);
  // Its DOS path.
  const std::string& path() const { return dosPath_; }
  // The names of all its entries but "." and "..", sorted.
  std::vector<std::string> entries() const;
  // Moves the entry `name`, which must be a regular file (not a link, a
  // directory or a device), to `target` (a DOS path), never over anything
  // that is there, whatever its case: 0 moved, 1 the target is there, -1 not
  // a regular file or the move failed.
  int move_out(const std::string& name, const std::string& target) const;

 private:
  void remove();

  std::string dosPath_;
  std::string host_;
};

}  // namespace dos
