// The small file operations every outgoing path uses. Each failure is shown in
// a message box.
#pragma once

#include <string>

// kNew creates the destination exclusively: a numbered name that another
// session took first is never written over.
enum class CopyMode { kAppend, kReplace, kNew };

// Size of the one buffer a copy goes through.
constexpr long kCopyBlock = 32000;

// Copies the source byte for byte onto the end of the destination (append) or
// over it (replace), creating the destination when missing. Ctrl-Z bytes at
// the end of the source are left out; the source itself is only read, and a
// missing source creates nothing. 0, or -1 when nothing (or, after a write
// error, nothing new) is left in the destination; with kNew, 1 (and no box)
// when the destination is there already.
int copy_file(const std::string& source, const std::string& destination, CopyMode mode);
// Removes every Ctrl-Z byte from the end of the file, creating it empty when
// missing. 0 or -1.
int strip_ctrl_z(const std::string& path);
// Adds one line end at the end of the file, creating it when missing. 0 or -1.
int append_empty_line(const std::string& path);
// Lines as a 4050-byte line buffer reads them (a longer line counts as two or
// more), or -1 when the file cannot be read.
int count_lines(const std::string& path);
// 1 when the file can be opened for reading, else 0.
int file_exists(const std::string& path);
