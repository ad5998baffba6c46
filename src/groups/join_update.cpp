// The locked copy-and-rename that every change of the join file goes through.
#include "groups/join_update.h"

#include <utility>

JoinUpdate::JoinUpdate(std::string joinPath)
    : path_(std::move(joinPath)), newPath_(path_ + ".NEW") {}

JoinUpdate::~JoinUpdate() {
  if (newMade_) {
    out_.close();
    dos::remove_file(newPath_);
  }
}

namespace {

std::string on_disk(const std::string& text) {
  std::string disk;
  disk.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n')
      disk.push_back('\r');
    disk.push_back(c);
  }
  return disk;
}

}  // namespace

int JoinUpdate::begin(bool create) {
  int rc = lock(create);
  return rc != kDone ? rc : start_copy();
}

int JoinUpdate::lock(bool create) {
  return lock_.lock(path_, create) == 0 ? kDone : kNoJoinFile;
}

int JoinUpdate::replace(const std::string& path, const std::string& text) {
  if (!lock_.locked() || newMade_)
    return kNoJoinFile;
  // Under the lock join.NEW is ours, as for the copy.
  dos::remove_file(newPath_);
  dos::File out;
  if (out.open(newPath_, "wbx") != 0)
    return kNoJoinNew;
  std::string disk = on_disk(text);
  auto n = static_cast<long>(disk.size());
  bool ok = (n == 0 || out.write(disk.data(), n) == n) && out.sync() == 0;
  ok = out.close() == 0 && ok;
  if (!ok || dos::rename_file(newPath_, path) != 0) {
    dos::remove_file(newPath_);
    return kNoJoinNew;
  }
  dos::sync_directory_of(path);
  return kDone;
}

int JoinUpdate::start_copy() {
  if (!lock_.locked())
    return kNoJoinFile;
  if (source_.open(path_, "r") != 0)
    return kNoJoinFile;
  // Under the lock a join.NEW can only be left over from a reader that was
  // killed; the new one is created afresh so that nobody else writes into it.
  dos::remove_file(newPath_);
  if (out_.open(newPath_, "wbx") != 0) {
    ok_ = false;
    return kNoJoinNew;
  }
  newMade_ = true;
  return kDone;
}

bool JoinUpdate::write_text(const std::string& text) {
  std::string disk = on_disk(text);
  return write_bytes(disk.data(), static_cast<long>(disk.size()));
}

bool JoinUpdate::write_bytes(const char* data, long n) {
  if (ok_ && n > 0 && out_.write(data, n) != n)
    ok_ = false;
  return ok_;
}

bool JoinUpdate::copy_rest() {
  long from = source_.tell();
  long end = source_.length();
  if (!ok_ || from < 0 || end < 0) {
    ok_ = false;
    return false;
  }
  if (from >= end)
    return true;
  dos::File raw;
  if (raw.open(path_, "rb") != 0 || raw.seek(from) != 0) {
    ok_ = false;
    return false;
  }
  char buf[4096];
  long got = 0;
  while (ok_ && (got = raw.read(buf, static_cast<long>(sizeof buf))) > 0) write_bytes(buf, got);
  if (got < 0)
    ok_ = false;
  return ok_;
}

int JoinUpdate::commit() {
  // A read error would make the copy look shorter than the file.
  if (source_.error())
    ok_ = false;
  source_.close();
  if (ok_ && out_.sync() != 0)
    ok_ = false;
  if (out_.close() != 0)
    ok_ = false;
  if (!ok_ || !newMade_ || dos::rename_file(newPath_, path_) != 0) {
    ok_ = false;
    return kNoJoinNew;  // join.NEW goes with the destructor
  }
  newMade_ = false;
  // Best effort: the rename is done either way.
  dos::sync_directory_of(path_);
  return kDone;
}
