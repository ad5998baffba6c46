// Reading the caller from a drop file.
#include "frame/drop_file.h"

#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/host_file.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of a DOS text file: CR LF or LF ends a line, Ctrl-Z the data;
// a last line without its line end counts.
Lines split_lines(std::string_view bytes) {
  std::size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos)
    bytes = bytes.substr(0, end);
  Lines lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t lf = bytes.find('\n', at);
    std::size_t stop = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(at, stop - at);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    at = stop + 1;
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole decimal number between lo and hi, blanks around it allowed.
bool parse_number(std::string_view text, long lo, long hi, long& value) {
  text = trimmed(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    text.remove_prefix(1);
  if (text.empty() || text.size() > 10)
    return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  value = negative ? -v : v;
  return value >= lo && value <= hi;
}

// The name part of a host or DOS path.
std::string_view base_name(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool is_com_port(std::string_view text, bool colon) {
  text = trimmed(text);
  if (colon) {
    if (text.empty() || text.back() != ':')
      return false;
    text.remove_suffix(1);
  } else if (!text.empty() && text.back() == ':') {
    text.remove_suffix(1);
  }
  if (text.size() < 4 || dos::upper_ascii(text.substr(0, 3)) != "COM")
    return false;
  long port = 0;
  return parse_number(text.substr(3), 0, 99, port);
}

DropKind kind_by_name(std::string_view name) {
  std::string upper = dos::upper_ascii(name);
  if (upper == "DOOR32.SYS")
    return DropKind::kDoor32;
  if (upper == "DOOR.SYS")
    return DropKind::kDoorSys;
  if (upper.size() == 12 && upper.compare(0, 7, "DORINFO") == 0 && upper.compare(8, 4, ".DEF") == 0)
    return DropKind::kDorinfo;
  return DropKind::kNone;
}

// For a file of another name: DOOR.SYS begins with its COM port ("COM1:"),
// DORINFO1.DEF has it on line 4 ("COM1"), DOOR32.SYS begins with the kind
// of connection (0 to 2) and its handle.
DropKind kind_by_content(const Lines& lines) {
  long value = 0;
  if (lines.size() >= 31 && is_com_port(lines[0], true))
    return DropKind::kDoorSys;
  if (lines.size() >= 12 && lines.size() <= 15 && is_com_port(lines[3], false))
    return DropKind::kDorinfo;
  if (lines.size() >= 11 && lines.size() <= 15 && parse_number(lines[0], 0, 2, value) &&
      parse_number(lines[1], 0, 2147483647L, value))
    return DropKind::kDoor32;
  return DropKind::kNone;
}

// Control characters of a path shown in a message become "?".
std::string shown_path(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      c = '?';
  }
  return out;
}

// Reads the caller's fields from lines of a known kind; the messages name
// the line.
class DropReader {
 public:
  DropReader(const std::string& path, const Lines& lines, DropCaller& out, std::string& message)
      : path_(shown_path(path)), lines_(lines), out_(out), message_(message) {}

  int read(DropKind kind, std::string_view name);

 private:
  int door32();
  int door_sys();
  int dorinfo(std::string_view name);

  // False with the message when the file has fewer than `count` lines.
  bool has_lines(std::size_t count);
  std::string text(int line) const { return std::string(trimmed(lines_[line - 1])); }
  bool number(int line, long lo, long hi, const char* what, long& value);
  int name_missing(const std::string& where);
  int fail(int line, const std::string& what);

  std::string path_;
  const Lines& lines_;
  DropCaller& out_;
  std::string& message_;
};

int DropReader::fail(int line, const std::string& what) {
  message_ = "!!! DROP FILE " + path_ + " LINE " + std::to_string(line) + ": " + what + " !!!";
  return -1;
}

bool DropReader::has_lines(std::size_t count) {
  if (lines_.size() >= count)
    return true;
  fail(static_cast<int>(lines_.size()) + 1,
       lines_.empty() ? std::string("MISSING (THE FILE IS EMPTY)")
                      : "MISSING (THE FILE ENDS AFTER LINE " + std::to_string(lines_.size()) + ")");
  return false;
}

bool DropReader::number(int line, long lo, long hi, const char* what, long& value) {
  if (parse_number(lines_[line - 1], lo, hi, value))
    return true;
  fail(line, std::string("NO NUMBER (") + what + ")");
  return false;
}

int DropReader::name_missing(const std::string& where) {
  message_ = "!!! DROP FILE " + path_ + " " + where + ": NO USER NAME !!!";
  return -1;
}

constexpr long kMaxLevel = 2147483647L;
constexpr long kMinLevel = -2147483647L - 1;
// Ten years: more than any BBS gives, small enough to count in milliseconds.
constexpr long kMaxSeconds = 10L * 366 * 24 * 3600;

// DOOR32.SYS, 11 lines: 6 the real name, 7 the alias, 8 the security level,
// 9 the minutes left, 11 the node.
int DropReader::door32() {
  long level = 0, minutes = 0, node = 0;
  if (!has_lines(11) || !number(8, kMinLevel, kMaxLevel, "SECURITY LEVEL", level) ||
      !number(9, 0, kMaxSeconds / 60, "MINUTES LEFT", minutes) ||
      !number(11, 0, 65535, "NODE", node))
    return -1;
  out_.realName = text(6);
  out_.alias = text(7);
  if (out_.realName.empty() && out_.alias.empty())
    return name_missing("LINES 6 AND 7");
  out_.accessLevel = static_cast<int32_t>(level);
  out_.secondsLeft = minutes * 60;
  out_.node = static_cast<int>(node);
  return 0;
}

// DOOR.SYS: 4 the node, 10 the real name, 15 the security level, 18 the
// seconds and 19 the minutes left; in the 52-line form 36 the alias.
int DropReader::door_sys() {
  std::size_t count = lines_.size();
  bool shortForm = count >= 31 && count < 52;
  for (std::size_t i = 31; shortForm && i < count; ++i) shortForm = trimmed(lines_[i]).empty();
  if (count < 31) {
    has_lines(31);
    return -1;
  }
  if (count < 52 && !shortForm)
    return fail(static_cast<int>(count) + 1,
                "MISSING (A DOOR.SYS HAS 31 OR 52 LINES, THIS ONE " + std::to_string(count) + ")");
  long node = 0, level = 0, seconds = 0, minutes = 0;
  if (!number(4, 0, 65535, "NODE", node) ||
      !number(15, kMinLevel, kMaxLevel, "SECURITY LEVEL", level))
    return -1;
  // The seconds where the file gives them, else the minutes.
  if (!parse_number(lines_[17], 0, kMaxSeconds, seconds)) {
    if (!parse_number(lines_[18], 0, kMaxSeconds / 60, minutes))
      return fail(18, "NO NUMBER (SECONDS LEFT)");
    seconds = minutes * 60;
  }
  out_.realName = text(10);
  out_.alias = shortForm ? "" : text(36);
  if (out_.realName.empty() && out_.alias.empty())
    return name_missing(shortForm ? "LINE 10" : "LINES 10 AND 36");
  out_.node = static_cast<int>(node);
  out_.accessLevel = static_cast<int32_t>(level);
  out_.secondsLeft = seconds;
  return 0;
}

// DORINFOn.DEF: 7 and 8 the first and last name, 11 the security level, 12
// the minutes left; the node is the n of its name.
int DropReader::dorinfo(std::string_view name) {
  long level = 0, minutes = 0;
  if (!has_lines(12) || !number(11, kMinLevel, kMaxLevel, "SECURITY LEVEL", level) ||
      !number(12, 0, kMaxSeconds / 60, "MINUTES LEFT", minutes))
    return -1;
  std::string first = text(7), last = text(8);
  out_.realName = last.empty() ? first : first.empty() ? last : first + " " + last;
  out_.alias.clear();
  if (out_.realName.empty())
    return name_missing("LINES 7 AND 8");
  out_.accessLevel = static_cast<int32_t>(level);
  out_.secondsLeft = minutes * 60;
  char n = name.size() == 12 ? name[7] : 0;
  out_.node = n >= '1' && n <= '9' ? n - '0' : 0;
  return 0;
}

int DropReader::read(DropKind kind, std::string_view name) {
  switch (kind) {
    case DropKind::kDoor32:
      return door32();
    case DropKind::kDoorSys:
      return door_sys();
    case DropKind::kDorinfo:
      return dorinfo(name);
    case DropKind::kNone:
      break;
  }
  message_ = "!!! DROP FILE " + path_ + " IS NO DOOR32.SYS, DOOR.SYS OR DORINFO1.DEF !!!";
  return -1;
}

int read_dos_file(const std::string& path, std::string& bytes) {
  dos::File file;
  if (file.open(path, "rb") != 0)
    return -1;
  char buf[4096];
  long n;
  while ((n = file.read(buf, sizeof buf)) > 0) {
    bytes.append(buf, static_cast<std::size_t>(n));
    if (static_cast<long>(bytes.size()) > kMaxDropFileBytes)
      return 1;
  }
  return n < 0 ? -1 : 0;
}

}  // namespace

int parse_drop_file(const std::string& path, std::string_view bytes, DropCaller& out,
                    std::string& message) {
  Lines lines = split_lines(bytes);
  std::string_view name = base_name(path);
  DropKind kind = kind_by_name(name);
  if (kind == DropKind::kNone)
    kind = kind_by_content(lines);
  out = DropCaller{};
  return DropReader(path, lines, out, message).read(kind, name);
}

int read_drop_file(const std::string& path, DropCaller& out, std::string& message) {
  std::string bytes;
  int read = !path.empty() && path[0] == '/' ? dos::read_host_file(path, kMaxDropFileBytes, bytes)
                                             : read_dos_file(path, bytes);
  if (read < 0) {
    message = "!!! DROP FILE " + shown_path(path) + " NOT FOUND !!!";
    return -1;
  }
  if (read > 0) {
    message =
        "!!! DROP FILE " + shown_path(path) + " IS NO DOOR32.SYS, DOOR.SYS OR DORINFO1.DEF !!!";
    return -1;
  }
  return parse_drop_file(path, bytes, out, message);
}
