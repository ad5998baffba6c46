// One change of the join file: made under a lock on the file as it is now,
// written whole to join.NEW and put in place by one rename.
#pragma once

#include <string>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"

class JoinUpdate {
 public:
  static constexpr int kDone = 0;
  static constexpr int kNoJoinFile = -1;  // cannot be opened, written or locked
  static constexpr int kNoJoinNew = -2;   // join.NEW cannot be created

  explicit JoinUpdate(std::string joinPath);
  // Removes join.NEW unless it was committed.
  ~JoinUpdate();
  JoinUpdate(const JoinUpdate&) = delete;
  JoinUpdate& operator=(const JoinUpdate&) = delete;

  // Locks the join file (created empty when missing and `create` is set),
  // opens it for reading as text and creates a fresh join.NEW.
  int begin(bool create = false);
  // The same in two steps, so that files beside the join file can be
  // replaced under its lock before the copy starts.
  int lock(bool create = false);
  int start_copy();
  dos::File& source() { return source_; }

  // While locked and before start_copy: puts `text` (LF as CR LF) in place
  // of the file `path` through join.NEW, all of it on the disk first.
  // kDone, or kNoJoinNew with `path` unchanged.
  int replace(const std::string& path, const std::string& text);

  // Writes to join.NEW: text with LF as CR LF, or bytes unchanged. False
  // (and nothing more is written) once a write has failed.
  bool write_text(const std::string& text);
  bool write_bytes(const char* data, long n);
  // Copies the bytes the text reading did not reach (from a Ctrl-Z on)
  // unchanged.
  bool copy_rest();
  // Puts join.NEW in place once all of it is on the disk: kDone, or
  // kNoJoinNew with join.NEW removed and the join file unchanged.
  int commit();

 private:
  std::string path_;
  std::string newPath_;
  dos::FileLock lock_;
  dos::File source_;
  dos::File out_;
  bool ok_ = true;
  bool newMade_ = false;  // join.NEW exists and is ours
};
