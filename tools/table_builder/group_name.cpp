// Checks and shows group names for the table's writers.
#include "table_builder/group_name.h"

namespace tables {
namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '_';
}

}  // namespace

bool is_newsgroup_name(std::string_view name) {
  bool atStart = true;  // of a component: a dot here would leave it empty
  for (char c : name) {
    if (c == '.') {
      if (atStart)
        return false;
      atStart = true;
    } else if (name_char(c)) {
      atStart = false;
    } else {
      return false;
    }
  }
  return !atStart;
}

std::string shown_name(std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : name) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    }
  }
  return out;
}

}  // namespace tables
