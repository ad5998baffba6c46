// The small file operations every outgoing path uses.
#include "posting/file_ops.h"

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/memory.h"
#include "posting/piece_reader.h"

namespace {

// Copies whole files and makes small edits at their ends for the outgoing texts. A trailing Ctrl-Z
// gets special care: one left in the middle of a joined file would stand before the appended text,
// so copy_file strips it from an append destination first and leaves it out of what it reads from
// the source. copy_file also notes the destination's old length before writing, so that undo_copy
// can take back a copy that fails halfway.
constexpr char kCtrlZ = 26;

void show_with_path(const char* format, const std::string& path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  MessageBox::show(text);
}

// The length of the file without the Ctrl-Z bytes at its end, -1 on error.
long length_without_ctrl_z(dos::File& file) {
  long length = file.length();
  while (length > 0) {
    char last = 0;
    // Reads backwards one byte at a time, so only the run at the very end is dropped: a 10-byte
    // file ending in two Ctrl-Z gives 8, and a Ctrl-Z further in stays.
    if (file.seek(length - 1) != 0 || file.read(&last, 1) != 1)
      return -1;
    if (last != kCtrlZ)
      break;
    --length;
  }
  return length;
}

// Puts the destination back as it was before a failed copy: shortened to its
// old length, or removed when it was emptied for the copy.
void undo_copy(const std::string& destination, CopyMode mode, long oldLength) {
  // An append onto an empty file is undone by removing the file, as for the other modes; only a
  // destination that had bytes is cut back.
  if (mode != CopyMode::kAppend || oldLength <= 0) {
    dos::remove_file(destination);
    return;
  }
  dos::File file;
  if (file.open(destination, "r+b") == 0)
    file.truncate(oldLength);
}

}  // namespace

int copy_file(const std::string& source, const std::string& destination, CopyMode mode) {
  dos::File in;
  if (in.open(source, "rb") != 0) {
    show_with_path("!!! SOURCE OPEN ERROR (%s) !!!", source);
    return -1;
  }
  // A Ctrl-Z left at the end of the destination would land in the middle.
  if (mode == CopyMode::kAppend && strip_ctrl_z(destination) != 0)
    return -1;
  // Measured after the strip, so undoing an append restores the text without its old Ctrl-Z bytes.
  long oldLength = mode == CopyMode::kAppend ? dos::file_length(destination) : 0;
  dos::File out;
  const char* how = mode == CopyMode::kAppend ? "ab" : mode == CopyMode::kNew ? "wbx" : "wb";
  if (out.open(destination, how) != 0) {
    // Exclusive creation also fails for other reasons; only a name that is there already gives 1,
    // which the caller can answer with another name.
    if (mode == CopyMode::kNew && dos::file_exists(destination))
      return 1;
    show_with_path("!!! DEST. OPEN ERROR (%s) !!!", destination);
    return -1;
  }
  long length = length_without_ctrl_z(in);
  // The length scan leaves the position near the end, so the copy must go back to the start.
  if (length < 0 || in.seek(0) != 0) {
    out.close();
    undo_copy(destination, mode, oldLength);
    show_with_path("!!! SOURCE READ ERROR (%s) !!!", source);
    return -1;
  }
  dos::TrackedBuffer buffer;
  if (!buffer.allocate(kCopyBlock)) {
    MessageBox::show("!!! MEMORY OVERFLOW ERROR !!!");
    exit_reader(-2);
  }
  bool readFailed = false;
  bool writeFailed = false;
  long blocks = length / kCopyBlock;
  long rest = length % kCopyBlock;
  // The extra last pass takes the remainder: 70000 bytes go as 32000, 32000 and 6000, while 64000
  // leaves a remainder of 0 and stops after two blocks.
  for (long i = 0; i <= blocks && !readFailed && !writeFailed; ++i) {
    long size = i < blocks ? kCopyBlock : rest;
    if (size == 0)
      break;
    if (in.read(buffer.data(), size) != size) {
      readFailed = true;
    } else if (out.write(buffer.data(), size) != size) {
      writeFailed = true;
    }
  }
  buffer.release();
  // Closing can still report a failed write of buffered data, so it counts as a write error.
  if (out.close() != 0)
    writeFailed = true;
  if (readFailed || writeFailed) {
    undo_copy(destination, mode, oldLength);
    if (readFailed) {
      show_with_path("!!! SOURCE READ ERROR (%s) !!!", source);
    } else {
      show_with_path("!!! DEST. WRITE ERROR (%s) !!!", destination);
    }
    return -1;
  }
  return 0;
}

int strip_ctrl_z(const std::string& path) {
  dos::File file;
  // The first mode needs an existing file and keeps its contents; the second creates a missing
  // one.
  if (file.open(path, "r+b") != 0 && file.open(path, "w+b") != 0) {
    show_with_path("!!! DEST. OPEN ERROR (%s) !!!", path);
    return -1;
  }
  long length = file.length();
  long kept = length_without_ctrl_z(file);
  bool ok = kept >= 0 && (kept == length || file.truncate(kept) == 0);
  if (file.close() != 0 || !ok) {
    show_with_path("!!! DEST. WRITE ERROR (%s) !!!", path);
    return -1;
  }
  return 0;
}

int append_empty_line(const std::string& path) {
  dos::File file;
  bool ok = file.open(path, "a+") == 0;
  ok = ok && file.write("\n") == 1;
  if (file.close() != 0 || !ok) {
    MessageBox::show("!!! CAN'T APPEND EMPTY LINE !!!");
    return -1;
  }
  return 0;
}

int count_lines(const std::string& path) {
  dos::File file;
  if (file.open(path, "r") != 0) {
    MessageBox::show("!!! CAN'T READ NEWS !!!");
    return -1;
  }
  int lines = 0;
  std::string piece;
  while (read_piece(file, piece)) ++lines;
  return lines;
}

int file_exists(const std::string& path) {
  dos::File file;
  return file.open(path, "r") == 0 ? 1 : 0;
}
