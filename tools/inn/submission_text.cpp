// Turns the reader's submission into what INN's rnews and sendmail take.
#include "inn/submission_text.h"

namespace inn {
namespace {

// Prepares a submission in steps whose order matters: unix_text comes first, because header_value
// knows a blank line only by its bare LF and would leave a CR on the end of a value. Envelope
// lines are dropped from the header alone.
bool lower_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y)
      return false;
  }
  return true;
}

}  // namespace

std::string unix_text(std::string_view dos) {
  std::string out;
  out.reserve(dos.size());
  for (size_t i = 0; i < dos.size(); ++i) {
    // Byte 26 is Ctrl-Z, the DOS end-of-text mark; it and everything after it are left out.
    if (dos[i] == 26)
      break;
    // Only a CR directly before LF goes; a lone CR stays.
    if (dos[i] == '\r' && i + 1 < dos.size() && dos[i + 1] == '\n')
      continue;
    out += dos[i];
  }
  return out;
}

std::string drop_envelope_line(std::string_view text) {
  std::string out;
  bool inHeader = true;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (inHeader && (line == "\n" || line == "\r\n" || line.empty()))
      inHeader = false;
    // The blank keeps a "From:" header from matching, and body lines starting "From " stay.
    if (inHeader && line.substr(0, 5) == "From ")
      continue;
    out += line;
  }
  return out;
}

std::string header_value(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The search ends at the blank line, so a "Message-ID:" in the body is not found.
    if (line.empty())
      return {};
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && lower_equal(line.substr(0, colon), name)) {
      std::string_view v = line.substr(colon + 1);
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
      return std::string(v);
    }
    if (end == std::string_view::npos)
      return {};
    text.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace inn
