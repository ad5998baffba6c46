// Faults that in-process tests put into the file services: a disk that fills
// up, opens, renames and removes that fail.
#pragma once

#include <string>

namespace dos::fault {

// The next `count` File::write calls fail as on a full disk, writing nothing.
void fail_writes(int count);
// The disk takes `bytes` more bytes (as they land on disk), then every write
// fails as on a full disk; a write that crosses the limit is partly done.
void disk_full_after(long bytes);
// The next `count` File::open calls whose DOS path contains `pathPart`
// (ignoring case; empty: any path) fail.
void fail_opens(int count, const std::string& pathPart = "");
// The next `count` rename_file / remove_file calls fail.
void fail_renames(int count);
void fail_removes(int count);
// The next `count` File::sync calls fail as on a disk that reports an error.
void fail_syncs(int count);
// The next `count` flushes of buffered data (File::write, File::sync) fail
// as a delayed write error would, after the data was taken.
void fail_flushes(int count);
// The next `count` File::close calls of files whose DOS path contains
// `pathPart` (ignoring case; empty: any file), after `skip` of them that
// succeed, report failure, as a close that finds a delayed write error does;
// the file is closed all the same. With a path, only files opened after this
// call count.
void fail_closes(int count, const std::string& pathPart = "", int skip = 0);
// Back to a healthy disk.
void clear();

// Used by the file services themselves.
bool take_open_fault(const std::string& dosPath);
// How many of `bytes` may be written now (consumes the budget).
long write_allowance(long bytes);
bool take_rename_fault();
bool take_remove_fault();
bool take_sync_fault();
bool take_flush_fault();
// A file just opened as host descriptor `fd`, for the closes by path.
void note_open(const std::string& dosPath, int fd);
bool take_close_fault(int fd);

}  // namespace dos::fault
