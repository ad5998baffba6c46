// The caller's join file: reading the joined groups and their read marks,
// appending new groups and rewriting it through join.NEW.
#include "groups/join_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/join_entries.h"
#include "groups/join_line_reader.h"
#include "groups/join_mark.h"
#include "groups/join_update.h"
#include "groups/read_ranges_file.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"

namespace {

constexpr const char* kNoJoinFile = "!!! NO JOIN FILE IN USER DIRECTORY !!!";
constexpr const char* kNoJoinNew = "!!! CAN'T CREATE JOIN.NEW IN USER DIRECTORY !!!";

bool is_separator(char c) {
  return c == ' ' || c == '\n' || c == '\t';
}

void drop_trailing_blanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// True when the (upper-cased) line starts with `key` followed by a blank, a
// line feed or a tab. The end of the line counts as a line end too: the
// last line of a file may lack its line feed.
bool begins_with_entry(const std::string& upperLine, const std::string& key) {
  if (upperLine.compare(0, key.size(), key) != 0)
    return false;
  return upperLine.size() == key.size() || is_separator(upperLine[key.size()]);
}

// The name part of a line: up to the first line feed, blank or tab.
std::string name_part(const std::string& line) {
  std::size_t end = line.find_first_of(" \n\t");
  return line.substr(0, end);
}

// The next line that is an entry for the lookup and the membership test:
// trailing blanks dropped, empty lines and comments skipped.
bool next_entry_line(JoinLineReader& lines, std::string& line) {
  while (lines.next(line)) {
    drop_trailing_blanks(line);
    if (!line.empty() && line[0] != '#')
      return true;
  }
  return false;
}

bool same_name(const std::string& entry, const std::string& name) {
  return dos::equal_nocase(entry, name);
}

// A group that leaves the join file, or joins it anew, takes no ranges read
// under an earlier join along.
int drop_ranges(JoinUpdate& update, const std::string& name) {
  ReadRangesFile ranges;
  ranges.load();
  if (ranges.of(name).empty())
    return JoinUpdate::kDone;
  ranges.set(name, ReadRanges());
  return ranges.write(update);
}

// The copy of a rewrite: every line but those of `name` unchanged, and the
// bytes behind a Ctrl-Z as they are.
int rewrite_through_new(JoinUpdate& update, const std::string& name, JoinFile::Action action,
                        int32_t newMark) {
  int rc = update.start_copy();
  if (rc != JoinUpdate::kDone)
    return rc;
  JoinLineReader lines(update.source());
  std::string line;
  while (lines.next(line)) {
    // Comments are copied unchanged whatever they hold.
    bool ours = !name.empty() && line[0] != '#' && begins_with_entry(dos::upper_ascii(line), name);
    if (ours && action == JoinFile::Action::Drop)
      continue;
    if (ours) {
      drop_trailing_blanks(line);
      std::size_t sep = line.find_first_of(" \n\t");
      if (sep == std::string::npos)
        sep = line.size();
      char mark[16];
      std::snprintf(mark, sizeof mark, " %d\n", static_cast<int>(newMark));
      line.replace(sep, std::string::npos, mark);
    }
    if (!update.write_text(line))
      break;
  }
  update.copy_rest();
  return update.commit();
}

// The file as it is with `entry` added after its last line of text; a Ctrl-Z
// and what follows it stay behind the new line.
int append_through_new(const std::string& joinPath, const std::string& name,
                       const std::string& entry) {
  JoinUpdate update(joinPath);
  int rc = update.lock();
  if (rc == JoinUpdate::kDone)
    rc = drop_ranges(update, name);
  if (rc == JoinUpdate::kDone)
    rc = update.start_copy();
  if (rc != JoinUpdate::kDone)
    return rc;
  JoinLineReader lines(update.source());
  std::string line;
  bool ended = true;
  while (lines.next(line)) {
    ended = line.back() == '\n';
    if (!update.write_text(line))
      break;
  }
  // A last line without its line end would swallow the new one.
  if (!ended)
    update.write_text("\n");
  update.write_text(entry);
  update.copy_rest();
  return update.commit();
}

void show_update_failure(int rc) {
  MessageBox::show(rc == JoinUpdate::kNoJoinFile ? kNoJoinFile : kNoJoinNew);
}

}  // namespace

std::string JoinFile::path() {
  return reader().user.userDir + "\\join";
}

int JoinFile::read_entries(int maxCount, std::vector<JoinEntry>& entries) {
  entries.clear();
  JoinEntries joined;
  if (joined.open() != 0)
    return -1;
  std::string_view name;
  int32_t mark = 0;
  while (static_cast<int>(entries.size()) < maxCount && joined.next(name, mark))
    entries.push_back({std::string(name), mark});
  return 0;
}

int JoinFile::find_line(const std::string& name, const std::string& alias, Match& match,
                        int32_t& mark) {
  match = Match::None;
  mark = 0;
  dos::File file;
  if (file.open(path(), "r+") != 0)
    return -1;
  const std::string upperName = dos::upper_ascii(name);
  const std::string upperAlias = dos::upper_ascii(alias);
  JoinLineReader lines(file);
  std::string line;
  while (next_entry_line(lines, line)) {
    std::string upper = dos::upper_ascii(line);
    if (begins_with_entry(upper, upperName)) {
      match = Match::Name;
    } else if (!upperAlias.empty() && begins_with_entry(upper, upperAlias)) {
      match = Match::Alias;
    } else {
      continue;
    }
    std::size_t blank = line.find(' ');
    if (blank != std::string::npos) {
      std::size_t stop = line.find_first_of("0123456789\n", blank);
      if (stop != std::string::npos && line[stop] != '\n')
        mark = join_mark_at(line, stop);
    }
    return 0;
  }
  file.close();
  MessageBox::show("!!! GROUP NOT IN JOIN FILE !!!");
  exit_reader(-2);
}

int JoinFile::contains(const std::string& name, const std::string& alias) {
  dos::File file;
  if (file.open(path(), "r") != 0) {
    MessageBox::show(kNoJoinFile);
    return 0;
  }
  JoinLineReader lines(file);
  std::string line;
  while (next_entry_line(lines, line)) {
    std::string entry = name_part(line);
    if (same_name(entry, name) || (!alias.empty() && same_name(entry, alias)))
      return 1;
  }
  return 0;
}

int JoinFile::append(const std::string& name) {
  std::string line = dos::lower_ascii(name);
  trim_to(line, 80);
  std::string group = line;
  line += " 0\n";
  int rc = append_through_new(path(), group, line);
  if (rc != JoinUpdate::kDone) {
    show_update_failure(rc);
    return -1;
  }
  return 0;
}

int JoinFile::rewrite(const std::string& name, Action action, int32_t newMark) {
  JoinUpdate update(path());
  int rc = update.lock();
  if (rc == JoinUpdate::kDone && action == Action::Drop)
    rc = drop_ranges(update, name);
  if (rc == JoinUpdate::kDone)
    rc = rewrite_through_new(update, name, action, newMark);
  if (rc != JoinUpdate::kDone) {
    show_update_failure(rc);
    return -1;
  }
  return 0;
}

int JoinFile::rewrite_locked(JoinUpdate& update, const std::string& name, Action action,
                             int32_t newMark) {
  return rewrite_through_new(update, name, action, newMark);
}

int JoinFile::mark_of(const std::string& name, int32_t& mark) {
  mark = 0;
  dos::File file;
  if (file.open(path(), "r") != 0)
    return -1;
  JoinLineReader lines(file);
  std::string line;
  while (lines.next(line)) {
    if (name.empty() || line[0] == '#' || !begins_with_entry(dos::upper_ascii(line), name))
      continue;
    // The mark as the current-group lookup reads it.
    std::size_t blank = line.find(' ');
    if (blank != std::string::npos) {
      std::size_t stop = line.find_first_of("0123456789\n", blank);
      if (stop != std::string::npos && line[stop] != '\n')
        mark = join_mark_at(line, stop);
    }
    return 1;
  }
  return 0;
}

void JoinFile::show_failure(int rc) {
  show_update_failure(rc);
}

int JoinFile::create() {
  // A file that another copy of the reader made meanwhile is kept, not
  // emptied: it may already hold that copy's groups.
  dos::FileLock lock;
  if (lock.lock(path(), true) != 0)
    return -1;
  dos::sync_directory_of(path());
  return 0;
}
