// Small text helpers for the INN bridge's line-oriented files.
#include "inn/text_lines.h"

#include <fstream>
#include <sstream>

namespace inn {

// Reads files whole and cuts them into lines, words and numbers for the parsers of the bridge. An
// empty file is a success with empty text, and text is left alone on failure.
int read_whole_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return -1;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad())
    return -1;
  text = out.str();
  return 0;
}

// Empty lines are kept, so positions match line numbers. "a\r\nb" gives "a" and "b", and "a\n"
// gives just "a".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave start equal to i, so no empty word is stored and callers may read a
    // word's first character.
    if (i > start)
      words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool parse_unsigned(std::string_view text, long long& out) {
  // Eighteen digits stay below the long long maximum of about 9.2e18, so the sum cannot overflow.
  // out changes on success alone.
  if (text.empty() || text.size() > 18)
    return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace inn
