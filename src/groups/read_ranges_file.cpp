// Reading and writing join.RNG: whatever is on disk is read line by line and
// only sound lines are kept, so a damaged file is simply written sound again.
#include "groups/read_ranges_file.h"

#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/join_line_reader.h"
#include "groups/join_update.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"

namespace {

// The name as the join file's rewrite compares it: at most 79 characters,
// upper case.
std::string key_of(std::string_view name) {
  std::string key(name);
  trim_to(key, 80);
  return dos::upper_ascii(key);
}

// A group name is printable ASCII without blanks.
bool sound_name(std::string_view name) {
  if (name.empty())
    return false;
  for (char c : name) {
    if (c <= ' ' || c > '~')
      return false;
  }
  return true;
}

}  // namespace

std::string ReadRangesFile::path() {
  return reader().user.userDir + "\\join.RNG";
}

void ReadRangesFile::take_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos || line[0] == '#')
    return;
  std::string_view name = line.substr(0, blank);
  std::string_view rest = line.substr(blank);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  ReadRanges ranges;
  if (!sound_name(name) || !ReadRanges::parse(rest, ranges))
    return;
  // Two lines of one group: what either holds was read.
  ReadRanges& kept = groups_[key_of(name)];
  for (const ReadRanges::Range& r : ranges.ranges()) kept.add(r.first, r.last);
}

void ReadRangesFile::load() {
  groups_.clear();
  read_.clear();
  dos::File file;
  if (file.open(path(), "r") != 0)
    return;
  JoinLineReader lines(file);
  std::string line;
  while (lines.next(line)) {
    read_ += line;
    take_line(line);
  }
  // Bytes behind a Ctrl-Z are not part of the text: the file needs writing.
  if (file.tell() != file.length())
    read_ += '\x1a';
}

ReadRanges ReadRangesFile::of(std::string_view name) const {
  auto it = groups_.find(key_of(name));
  return it == groups_.end() ? ReadRanges() : it->second;
}

void ReadRangesFile::set(std::string_view name, const ReadRanges& ranges) {
  if (ranges.empty()) {
    groups_.erase(key_of(name));
  } else {
    groups_[key_of(name)] = ranges;
  }
}

std::string ReadRangesFile::text() const {
  std::string out;
  for (const auto& [key, ranges] : groups_) {
    out += dos::lower_ascii(key);
    out += ' ';
    out += ranges.text();
    out += '\n';
  }
  return out;
}

int ReadRangesFile::write(JoinUpdate& update) const {
  // Nothing read above any mark: no file at all.
  if (groups_.empty()) {
    dos::remove_file(path());
    return JoinUpdate::kDone;
  }
  return update.replace(path(), text());
}
