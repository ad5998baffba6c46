// The name on a begin line, checked and made fit to show.
#include "uu/name_check.h"

#include <cstddef>

namespace uu {
namespace {

// One character of a name: its length in bytes and its code.
struct Char {
  std::size_t size = 1;
  char32_t code = 0;
};

unsigned byte_at(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// The UTF-8 sequence at i; size 0 when there is none (no lead byte, a
// missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
Char utf8_at(std::string_view s, std::size_t i) {
  unsigned lead = byte_at(s, i);
  if (lead < 0x80)
    return Char{1, lead};
  std::size_t size = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (size == 0 || i + size > s.size())
    return Char{0, 0};
  char32_t code = lead & (0x7Fu >> size);
  for (std::size_t k = 1; k < size; ++k) {
    unsigned b = byte_at(s, i + k);
    if ((b & 0xC0) != 0x80)
      return Char{0, 0};
    code = (code << 6) | (b & 0x3F);
  }
  if (code < kLeast[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return Char{0, 0};
  return Char{size, code};
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    Char c = utf8_at(s, i);
    if (c.size == 0)
      return false;
    i += c.size;
  }
  return true;
}

// The character at i: a code point of valid UTF-8, else a single byte.
Char char_at(std::string_view s, std::size_t i, bool utf8) {
  return utf8 ? utf8_at(s, i) : Char{1, byte_at(s, i)};
}

// C0, DEL and C1: 0x9B alone is a CSI on some terminals.
bool is_control(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string name_refusal(std::string_view name) {
  bool utf8 = valid_utf8(name);
  for (std::size_t i = 0; i < name.size();) {
    Char c = char_at(name, i, utf8);
    if (is_control(c.code))
      return "it holds a control character";
    i += c.size;
  }
  // A blank would split the name into two words of a command line, and
  // < > | would make it a redirection or a pipe.
  if (name.find_first_of(" \t") != std::string_view::npos)
    return "it holds a blank";
  if (name.find_first_of("<>|") != std::string_view::npos)
    return "it holds <, > or |";
  return "";
}

std::string shown_name(std::string_view name) {
  bool utf8 = valid_utf8(name);
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    Char c = char_at(name, i, utf8);
    if (is_control(c.code))
      shown += '?';
    else
      shown.append(name.substr(i, c.size));
    i += c.size;
  }
  return shown;
}

}  // namespace uu
