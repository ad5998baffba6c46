// The caller's login and the node as tokens of an address, a Message-ID or a
// Path line.
#include "posting/header_token.h"

#include <cstring>

namespace {

bool alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool atext(char c) {
  return alnum(c) || (c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

}  // namespace

std::string as_dot_atom(std::string_view text) {
  if (text.empty())
    return "_";
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A dot first, last or after another dot would end the atom.
    bool innerDot = out[i] == '.' && i > 0 && i + 1 < out.size() && out[i - 1] != '.';
    if (!atext(out[i]) && !innerDot)
      out[i] = '_';
  }
  return out;
}

std::string as_path_tail(std::string_view text) {
  if (text.empty())
    return "_";
  std::string out(text);
  for (char& c : out) {
    if (!alnum(c) && c != '-' && c != '_')
      c = '_';
  }
  return out;
}
