// join.RNG beside the join file: the articles each group has read above its
// join mark, one line per group: its name in lower case, a blank and its
// ranges ("comp.lang.c 5-9,12"). The join file keeps its one mark per group
// for the BBS; this file is the reader's own.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "groups/read_ranges.h"

class JoinUpdate;

class ReadRangesFile {
 public:
  // userDir + "\join.RNG".
  static std::string path();

  // Reads the file as it is now. A missing file holds nothing; a line that
  // is no name, a blank and ranges is left out (and so goes with the next
  // write).
  void load();
  // The ranges of a group (its name compared without regard to case).
  ReadRanges of(std::string_view name) const;
  // Replaces the group's ranges; empty ones drop its line.
  void set(std::string_view name, const ReadRanges& ranges);
  // The file's text: a line for every group with ranges, by name.
  std::string text() const;
  // The text load() found, bad lines and all: text() differs from it when
  // the file needs writing.
  const std::string& read_text() const { return read_; }
  bool empty() const { return groups_.empty(); }

  // Writes the file through join.NEW while `update` holds the join file's
  // lock, so that the two change under one lock. JoinUpdate's codes.
  int write(JoinUpdate& update) const;

 private:
  void take_line(std::string_view line);

  std::map<std::string, ReadRanges> groups_;  // by upper-cased name
  std::string read_;
};
