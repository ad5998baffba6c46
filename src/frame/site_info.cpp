// The site settings the reader takes from the BBS's `static` file.
#include "frame/site_info.h"

#include <cstdint>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"

namespace {

// Longest piece of a line taken at once; a longer line is read in pieces.
constexpr std::size_t kPiece = 999;

bool is_line_end(char c) {
  return c == '\n' || c == '\r';
}

// The key at column 0, followed by a blank, a tab, the line end or a colon.
bool key_matches(const std::string& upper, std::string_view key) {
  if (upper.compare(0, key.size(), key) != 0)
    return false;
  if (upper.size() == key.size())
    return false;
  char next = upper[key.size()];
  return next == ' ' || next == '\t' || next == ':' || is_line_end(next);
}

void skip_blanks_tabs(std::string& text) {
  std::size_t n = 0;
  while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
  text.erase(0, n);
}

// The text after the first colon, cut at the line end; false without colon.
bool after_colon(std::string_view line, std::string& value) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos)
    return false;
  std::string_view rest = line.substr(colon + 1);
  std::size_t end = 0;
  while (end < rest.size() && !is_line_end(rest[end])) ++end;
  value.assign(rest.substr(0, end));
  return true;
}

bool is_word_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 33 && u <= 127;
}

}  // namespace

bool timezone_value(std::string_view line, std::string& value) {
  int last = static_cast<int>(line.size()) - 1;
  while (last >= 0 && !is_word_char(line[last])) --last;
  if (last <= 8 || line[last] == ':')
    return false;
  int first = last;
  while (first > 9 && is_word_char(line[first - 1])) --first;
  std::string word(line.substr(first, last - first + 1));
  for (char& c : word) {
    if (c == '\t')
      c = ' ';
  }
  while (!word.empty() && word.back() == ' ') word.pop_back();
  strip_leading_spaces(word);
  value = word;
  return true;
}

int SiteInfo::take_line(std::string_view line, std::string& message) {
  std::string upper = dos::upper_ascii(line);
  std::string value;
  if (key_matches(upper, "NODE")) {
    if (!after_colon(line, value)) {
      message = "!!! NODE ENTRY IN STATIC FILE NOT CORRECT !!!";
      return -1;
    }
    skip_blanks_tabs(value);
    nodeName = value.substr(0, 120);
  } else if (key_matches(upper, "NETMAIL_OK") || key_matches(upper, "MAIL_OK")) {
    if (after_colon(line, value)) {
      skip_blanks_tabs(value);
      int16_t level = static_cast<int16_t>(parse_long(value));
      if (upper[0] == 'N') {
        netmailLevel = level;
      } else {
        mailLevel = level;
      }
    }
  } else if (key_matches(upper, "ORGAN")) {
    if (!after_colon(line, value)) {
      message = "!!! ORGAN ENTRY IN STATIC FILE NOT CORRECT !!!";
      return -1;
    }
    skip_blanks_tabs(value);
    organization = value.substr(0, 119);
  } else if (key_matches(upper, "TIMEZONE")) {
    if (timezone_value(line, value))
      timeZone = value.substr(0, 119);
  } else if (key_matches(upper, "USER")) {
    if (!after_colon(line, value)) {
      message = "!!! USER DIRECTORY ENTRY IN STATIC FILE NOT CORRECT !!!";
      return -1;
    }
    for (char& c : value) {
      if (c == '"')
        c = ' ';
      if (c == '/')
        c = '\\';
    }
    skip_blanks_tabs(value);
    std::size_t end = value.find_first_of(" \t");
    if (end != std::string::npos)
      value.resize(end);
    // Kept whole here: start-up refuses a USER value that does not fit the
    // caller's directory.
    userRoot = value;
  }
  return 0;
}

void SiteInfo::load(const std::string& systemDir) {
  nodeName.clear();
  organization.clear();
  timeZone.clear();
  mailLevel = 0;
  netmailLevel = 0;
  userRoot.clear();

  dos::File file;
  if (file.open(systemDir + "\\static", "r") != 0) {
    MessageBox::show("!!! STATIC FILE NOT FOUND !!!");
    exit_reader(-2);
  }
  // Lines are cut into pieces of at most 999 characters; each piece counts
  // as a line of its own. A NUL byte ends the text of its piece, as in the
  // BBS's own C strings.
  std::string piece;
  std::string message;
  char buf[4096];
  bool done = false;
  while (!done) {
    long got = file.read(buf, sizeof buf);
    if (got <= 0) {
      done = true;
      got = 0;
    }
    // Less than asked is the end of the file: no call only to hear so.
    if (got < static_cast<long>(sizeof buf))
      done = true;
    for (long i = 0; i <= got; ++i) {
      bool flush = false;
      if (i < got) {
        piece.push_back(buf[i]);
        flush = buf[i] == '\n' || piece.size() == kPiece;
      } else {
        flush = done && !piece.empty();
      }
      if (!flush)
        continue;
      std::size_t nul = piece.find('\0');
      if (nul != std::string::npos)
        piece.resize(nul);
      if (take_line(piece, message) != 0) {
        file.close();
        MessageBox::show(message);
        exit_reader(-1);
      }
      piece.clear();
    }
  }
  file.close();
}
