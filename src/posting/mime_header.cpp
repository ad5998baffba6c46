// Header values with 8-bit text as they go out.
#include "posting/mime_header.h"

#include <algorithm>

#include "platform/kit/charset_convert.h"
#include "platform/kit/utf8_convert.h"
#include "posting/header_value.h"

namespace {

// An encoded-word is at most 75 characters; a folded line at most 76.
constexpr std::size_t kWordLimit = 75;
constexpr std::size_t kLineLimit = 76;
constexpr std::string_view kOpen = "=?UTF-8?Q?";
constexpr std::string_view kClose = "?=";

// What a Q-encoded word may hold as it is anywhere in a header, in a phrase
// or a comment as well (RFC 2047, 5 (3)).
bool plain_in_word(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' ||
         c == '*' || c == '+' || c == '-' || c == '/';
}

// The Q form of one character (all bytes of a UTF-8 sequence).
std::string q_form(std::string_view character) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : character) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '_';
    } else if (plain_in_word(c)) {
      out += static_cast<char>(c);
    } else {
      out += '=';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::size_t sequence_length(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::string mime_header_value(std::string_view cp437Text, std::size_t column) {
  std::string text = header_value(cp437Text);
  if (!kit::has_8bit(text))
    return text;
  std::string utf8 = kit::cp437_text_to_utf8(text);
  std::string out;
  std::string word;
  std::size_t lineLength = column;
  auto close_word = [&] {
    out += std::string(kOpen) + word + std::string(kClose);
    lineLength += kOpen.size() + word.size() + kClose.size();
    word.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = std::min(sequence_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string q = q_form(std::string_view(utf8).substr(i, n));
    std::size_t wordLength = kOpen.size() + word.size() + q.size() + kClose.size();
    // A character never splits: a full word or line ends before it.
    if (!word.empty() && (wordLength > kWordLimit || lineLength + wordLength > kLineLimit)) {
      close_word();
      out += "\n ";
      lineLength = 1;
    }
    word += q;
    i += n;
  }
  close_word();
  return out;
}
