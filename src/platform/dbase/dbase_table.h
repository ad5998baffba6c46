// Read-only dBASE III tables with NDX indexes. Nothing here ever writes a
// table or index file: the BBS changes them while the reader runs. Records
// marked deleted are invisible to seeks, walks and go(); damage met in an
// index ends the seek or walk with -1 instead of being followed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

class Table {
 public:
  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens `path` + ".DBF" (a DOS path without extension). 0, or -1 when the
  // file is missing or its header, descriptors or sizes are damaged. Closes
  // what was open before.
  int open(const std::string& path);
  // Opens `path` + ".NDX" for this table: a handle >= 0, or -1 when missing
  // or damaged. The first index opened is selected.
  int open_index(const std::string& path);
  // Closes the table and its indexes.
  void close();
  bool is_open() const;

  // 0, or -1 for an unknown handle. The current record stays current.
  int select_index(int handle);
  // The key expression of an index as stored (e.g. "GRP_NAME"), empty when
  // unknown.
  std::string index_expression(int handle) const;

  // Field handle by name (case ignored), or -1.
  int field(std::string_view name) const;
  // The current record's stored characters of the field (at most 256,
  // trailing blanks kept); empty without a current record.
  std::string text(int field) const;
  // The same characters in place, valid until the current record changes.
  std::string_view view(int field) const;
  // The current record's bytes, deletion flag first, in place as view();
  // empty without a current record.
  std::string_view record() const;
  // Where view(field) lies within record(): false for an unknown handle.
  bool field_place(int field, std::size_t& offset, std::size_t& length) const;

  // Seeks a character key through the selected index, comparing over the
  // key's own length (cut to the index's key length): 0 found (positioned on
  // it), 2 positioned on the next greater key, 3 past the end, -1 error (no
  // index, a numeric index, damaged branch).
  int seek(std::string_view key);
  // For the keys each followed by `suffix`, in ascending byte order so, what
  // seek() of each would find, in one walk of the selected index: the record
  // number where seek() gives 0, else 0. 0, or -1 when a walk cannot stand
  // in for the seeks (no or a numeric index, keys out of order, damage, an
  // index whose separators do not bound its leaves); the caller then seeks
  // one by one. No record is current afterwards.
  int seek_all(const std::vector<std::string_view>& keys, std::string_view suffix,
               std::vector<long>& recnos);
  // As seek_all(), reading no record: where the entry seek() of a key stops
  // at first matches, its record number, live or not. When go() to it
  // succeeds, seek() of that key finds just that record; when it fails,
  // only seek() itself tells. Same results otherwise.
  int match_all(const std::vector<std::string_view>& keys, std::string_view suffix,
                std::vector<long>& recnos);
  // Index order when an index is selected, record order otherwise.
  // 0, or -1 on error (an empty table leaves eof() true). Before the first
  // positioning there is no current record and eof() is true.
  int first();
  int last();
  // One record forward: 0, or non-zero at the end (eof() becomes true);
  // -1 when the index is damaged there.
  int skip();
  bool eof() const;
  // Current record number (from 1), 0 when none (also at the end).
  long recno() const;
  // 0, or -1 when the record does not exist or is marked deleted (the
  // position is then unchanged). The index order continues from it.
  int go(long recno);
  // For each non-zero record number in turn whose record go() would make
  // current, makes it current and calls fn with its place in recnos. The
  // record may be read in place: fn reads its fields and nothing else of
  // the table layer. No record is current afterwards.
  void visit(const std::vector<long>& recnos, const std::function<void(std::size_t k)>& fn);
  // Records present: the header's count or what the file holds, if fewer.
  long record_count() const;
  // Nothing to release on this host; kept for the reader's exit order.
  void unlock() {}

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dbase
