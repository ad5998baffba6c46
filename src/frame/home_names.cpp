// Names of files in the caller's directory.
#include "frame/home_names.h"

#include "platform/dos/ascii_case.h"
#include "platform/kit/charset_convert.h"

namespace {

// The reader's own files; "join.RNG" holds the read ranges beside the join
// file's marks.
constexpr std::string_view kOwnNames[] = {"join",    "join.NEW", "join.RNG", "usertp.cfg",
                                          "mailsig", "OUT",      "UNSENT",   "DRAFT"};
// Numbered series: UNSENT.001, DRAFT.001, ...
constexpr std::string_view kOwnSeries[] = {"UNSENT.", "DRAFT."};

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && dos::equal_nocase(a, b);
}

bool starts_nocase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && dos::equal_nocase(text.substr(0, start.size()), start);
}

// The length of the control character at `at`, 0 when there is none.
std::size_t control_at(std::string_view name, std::size_t at, bool utf8) {
  auto c = static_cast<unsigned char>(name[at]);
  if (c < 32 || c == 127)
    return 1;
  if (!utf8)
    return c >= 0x80 && c <= 0x9F ? 1 : 0;
  // U+0080..U+009F are C2 80..C2 9F.
  if (c == 0xC2 && at + 1 < name.size()) {
    auto next = static_cast<unsigned char>(name[at + 1]);
    if (next >= 0x80 && next <= 0x9F)
      return 2;
  }
  return 0;
}

}  // namespace

bool is_reserved_home_name(std::string_view name, std::string_view groupSig) {
  for (std::string_view own : kOwnNames) {
    if (same_name(name, own))
      return true;
  }
  for (std::string_view series : kOwnSeries) {
    if (starts_nocase(name, series))
      return true;
  }
  if (!groupSig.empty() && same_name(name, groupSig))
    return true;
  return name.find("$$$") != std::string_view::npos;
}

bool is_one_word_name(std::string_view name) {
  if (name.empty() || name.find_first_of(" \t<>|\\/:") != std::string_view::npos)
    return false;
  bool utf8 = kit::valid_utf8(name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (control_at(name, i, utf8) != 0)
      return false;
  }
  return true;
}

std::string shown_name(std::string_view name) {
  bool utf8 = kit::valid_utf8(name);
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t n = control_at(name, i, utf8);
    if (n != 0) {
      out += '?';
      i += n;
    } else {
      out += name[i++];
    }
  }
  // The screen shows CP437: a UTF-8 name is shown by its letters.
  std::string cp437;
  if (utf8 && kit::has_8bit(out) && kit::convert_to_cp437(out, "UTF-8", cp437) == 0)
    return cp437;
  return out;
}
