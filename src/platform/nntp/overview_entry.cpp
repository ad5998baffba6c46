// Taking an overview line apart: number, Subject, From, Date, Message-ID,
// References, byte count, line count, then any further headers.
#include "platform/nntp/overview_entry.h"

#include <charconv>

namespace nntp {
namespace {

constexpr int kNumberField = 0;
constexpr int kSubjectField = 1;
constexpr int kFromField = 2;
constexpr int kBytesField = 6;
constexpr int kLinesField = 7;
// Path and Newsgroups, which every article has and no overview shows.
constexpr int kUnshownHeaders = 2;

bool to_number(std::string_view text, long& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

long OverviewEntry::plain_length() const {
  long length = bytes - (headerLines + 1 + lines);
  return length < 0 ? 0 : length;
}

int parse_overview_line(std::string_view line, OverviewEntry& out) {
  out = OverviewEntry{};
  out.headerLines = kUnshownHeaders;
  int field = 0;
  bool numbered = false;
  for (;;) {
    std::size_t tab = line.find('\t');
    std::string_view value = line.substr(0, tab);
    long n = 0;
    switch (field) {
      case kNumberField:
        numbered = to_number(value, n) && n > 0 && n <= INT32_MAX;
        out.number = static_cast<int32_t>(n);
        break;
      case kSubjectField:
        out.subject = value;
        break;
      case kFromField:
        out.from = value;
        break;
      case kBytesField:
        if (to_number(value, n))
          out.bytes = n;
        break;
      case kLinesField:
        if (to_number(value, n))
          out.lines = n;
        break;
      default:
        break;
    }
    // Every shown header with a value is a line of the article; the byte
    // and line counts are no headers.
    if (field != kNumberField && field != kBytesField && field != kLinesField) {
      std::size_t colon = value.find(": ");
      bool emptyFull = field > kLinesField && colon != std::string_view::npos &&
                       value.find_first_not_of(' ', colon + 1) == std::string_view::npos;
      if (!value.empty() && !emptyFull)
        ++out.headerLines;
    }
    if (tab == std::string_view::npos)
      break;
    line.remove_prefix(tab + 1);
    ++field;
  }
  return numbered && field >= kLinesField ? 0 : -1;
}

}  // namespace nntp
