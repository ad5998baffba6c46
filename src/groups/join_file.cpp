// The caller's join file: reading the joined groups and their read marks,
// appending new groups and rewriting it through join.NEW.
#include "groups/join_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/join_line_reader.h"
#include "groups/join_update.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"

namespace {

constexpr const char* kNoJoinFile = "!!! NO JOIN FILE IN USER DIRECTORY !!!";
constexpr const char* kNoJoinNew = "!!! CAN'T CREATE JOIN.NEW IN USER DIRECTORY !!!";

// The bytes that end a joined group's name.
constexpr std::array<bool, 256> kNameEnd = [] {
  std::array<bool, 256> ends{};
  ends[' '] = ends['\t'] = ends['\n'] = ends['\0'] = true;
  return ends;
}();

// Where a joined group's name ends: eight bytes a step while none of them
// is a blank, tab, line feed or NUL.
std::size_t name_end(std::string_view line) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  // The lowest flagged byte is the first zero byte of x.
  auto zero_bytes = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, line.data() + i, sizeof x);
    uint64_t ends = zero_bytes(x ^ (kOnes * ' ')) | zero_bytes(x ^ (kOnes * '\t')) |
                    zero_bytes(x ^ (kOnes * '\n')) | zero_bytes(x);
    if (ends != 0)
      return i + static_cast<std::size_t>(__builtin_ctzll(ends)) / 8;
  }
  while (i < line.size() && !kNameEnd[static_cast<unsigned char>(line[i])]) ++i;
  return i;
}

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

// A read mark: the digits from `pos` on, held to the 32-bit range so that a
// damaged mark never wraps into one that makes every article new.
int32_t number_at(std::string_view line, std::size_t pos) {
  int64_t value = 0;
  for (std::size_t i = pos; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > INT32_MAX)
      return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// The copy of a rewrite: every line but those of `name` unchanged, and the
// bytes behind a Ctrl-Z as they are.
int rewrite_through_new(const std::string& joinPath, const std::string& name,
                        JoinFile::Action action, int32_t newMark) {
  JoinUpdate update(joinPath);
  int rc = update.begin();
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
int append_through_new(const std::string& joinPath, const std::string& entry) {
  JoinUpdate update(joinPath);
  int rc = update.begin();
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
  return read_entries(maxCount, [&entries](std::string_view name, int32_t mark) {
    entries.push_back({std::string(name), mark});
  });
}

int JoinFile::read_entries(int maxCount,
                           const std::function<void(std::string_view name, int32_t mark)>& take) {
  dos::File file;
  if (file.open(path(), "r+") != 0)
    return -1;
  JoinLineReader lines(file);
  std::string_view line;
  int count = 0;
  while (count < maxCount && lines.next_view(line)) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    // Counted with its line end, which a last line may lack.
    std::size_t length = line.size() + (line.ends_with('\n') ? 0 : 1);
    if (length <= 2 || line[0] == '#')
      continue;
    // One pass: the name ends at a blank, tab, line feed or NUL (a NUL ends
    // the stored text); the mark is the first digits after a blank or tab.
    std::size_t end = name_end(line);
    // A line that starts with a separator names no group.
    if (end == 0)
      continue;
    std::size_t sep = end;
    while (sep < line.size() && line[sep] != ' ' && line[sep] != '\t') ++sep;
    std::size_t digit = sep;
    while (digit < line.size() && (line[digit] < '0' || line[digit] > '9')) ++digit;
    int32_t mark = digit < line.size() ? number_at(line, digit) : 0;
    ++count;
    take(line.substr(0, std::min<std::size_t>(end, 64)), mark);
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
  int rc = append_through_new(path(), line);
  if (rc != JoinUpdate::kDone) {
    show_update_failure(rc);
    return -1;
  }
  return 0;
}

int JoinFile::rewrite(const std::string& name, Action action, int32_t newMark) {
  int rc = rewrite_through_new(path(), name, action, newMark);
  if (rc != JoinUpdate::kDone) {
    show_update_failure(rc);
    return -1;
  }
  return 0;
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
