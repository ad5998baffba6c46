// The caller's join file: reading the joined groups and their read marks,
// appending new groups and rewriting it through join.NEW.
#include "groups/join_file.h"

#include <cstdio>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/join_line_reader.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"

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

int32_t number_at(const std::string& line, std::size_t pos) {
  return static_cast<int32_t>(parse_long(std::string_view(line).substr(pos)));
}

// A final line without its line end, or a Ctrl-Z that ends the text, would
// swallow an appended line; repair the tail first.
void prepare_tail(const std::string& path) {
  long length = dos::file_length(path);
  if (length <= 0)
    return;
  dos::File file;
  if (file.open(path, "r+b") != 0)
    return;
  char buf[4096];
  long offset = 0;
  long ctrlZ = -1;
  char last = '\n';
  while (ctrlZ < 0) {
    long n = file.read(buf, static_cast<long>(sizeof buf));
    if (n <= 0)
      break;
    for (long i = 0; i < n; ++i) {
      if (buf[i] == '\x1a') {
        ctrlZ = offset + i;
        break;
      }
      last = buf[i];
    }
    offset += n;
  }
  if (ctrlZ >= 0)
    file.truncate(ctrlZ);
  if (ctrlZ != 0 && last != '\n') {
    long end = file.length();
    if (end >= 0 && file.seek(end) == 0)
      file.write("\r\n", 2);
  }
  file.close();
}

}  // namespace

std::string JoinFile::path() {
  return reader().user.userDir + "\\join";
}

int JoinFile::read_entries(int maxCount, std::vector<JoinEntry>& entries) {
  entries.clear();
  dos::File file;
  if (file.open(path(), "r+") != 0)
    return -1;
  JoinLineReader lines(file);
  std::string line;
  while (static_cast<int>(entries.size()) < maxCount && lines.next(line)) {
    drop_trailing_blanks(line);
    // Counted with its line end, which a last line may lack.
    std::size_t length = line.size() + (line.ends_with('\n') ? 0 : 1);
    if (length <= 2 || line[0] == '#')
      continue;
    JoinEntry entry;
    std::size_t sep = line.find_first_of(" \t");
    if (sep != std::string::npos) {
      std::size_t digit = line.find_first_of("0123456789", sep);
      if (digit != std::string::npos)
        entry.mark = number_at(line, digit);
    }
    // A NUL ends the name as it would end the stored text.
    std::size_t end = line.find_first_of(std::string_view(" \n\t\0", 4));
    entry.name = line.substr(0, end).substr(0, 64);
    // A line that starts with a separator names no group.
    if (entry.name.empty())
      continue;
    entries.push_back(entry);
  }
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
        mark = number_at(line, stop);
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
  line += " 0\n";
  const std::string joinPath = path();
  prepare_tail(joinPath);
  dos::File file;
  if (file.open(joinPath, "a") != 0) {
    MessageBox::show(kNoJoinFile);
    return -1;
  }
  if (file.write(line) < 0)
    return -1;
  return file.close() == 0 ? 0 : -1;
}

int JoinFile::rewrite(const std::string& name, Action action, int32_t newMark) {
  const std::string joinPath = path();
  const std::string newPath = joinPath + ".NEW";
  dos::File join;
  if (join.open(joinPath, "r+") != 0) {
    MessageBox::show(kNoJoinFile);
    return -1;
  }
  dos::File out;
  if (out.open(newPath, "w") != 0) {
    MessageBox::show(kNoJoinNew);
    return -1;
  }
  bool written = true;
  JoinLineReader lines(join);
  std::string line;
  while (written && lines.next(line)) {
    // Comments are copied unchanged whatever they hold.
    bool ours = !name.empty() && line[0] != '#' && begins_with_entry(dos::upper_ascii(line), name);
    if (ours && action == Action::Drop)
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
    written = out.write(line) >= 0;
  }
  join.close();
  if (out.close() != 0)
    written = false;
  // One rename replaces the file, so a complete join file exists at every
  // moment; a join.NEW that could not be written in full is thrown away.
  if (!written || dos::rename_file(newPath, joinPath) != 0) {
    dos::remove_file(newPath);
    MessageBox::show(kNoJoinNew);
    return -1;
  }
  return 0;
}

int JoinFile::create() {
  dos::File file;
  if (file.open(path(), "w") != 0)
    return -1;
  return file.close() == 0 ? 0 : -1;
}
