// Unfolding, encoded-words and character sets of header values.
#include "frame/header_text.h"

#include "frame/mime_digits.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/charset_convert.h"
#include "platform/kit/utf8_convert.h"

namespace {

// Where the decoded text goes: the screen's CP437 or an editor's UTF-8.
struct Target {
  int (*convert)(std::string_view in, std::string_view charset, std::string& out);
  // The charset of 8-bit text that is neither UTF-8 nor in the fallback
  // charset, empty to keep it as it is (the BBS's own articles are CP437).
  std::string_view rawCharset;
};

constexpr Target kCp437Target{kit::convert_to_cp437, ""};
constexpr Target kUtf8Target{kit::convert_to_utf8, "CP437"};

bool decode_q(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '_') {
      out += ' ';
    } else if (c == '=') {
      if (i + 2 >= text.size())
        return false;
      int hi = mime_hex_value(text[i + 1]);
      int lo = mime_hex_value(text[i + 2]);
      if (hi < 0 || lo < 0)
        return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

bool decode_b(std::string_view text, std::string& out) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  if (text.size() - end > 2)
    return false;
  unsigned bits = 0;
  int nbits = 0;
  for (std::size_t i = 0; i < end; ++i) {
    int v = mime_base64_value(text[i]);
    if (v < 0)
      return false;
    bits = (bits << 6) | static_cast<unsigned>(v);
    nbits += 6;
    if (nbits >= 8) {
      nbits -= 8;
      out += static_cast<char>((bits >> nbits) & 0xFF);
    }
  }
  // A single character left over cannot hold a byte.
  return end % 4 != 1;
}

// Blanks for the control characters an encoded-word may carry, so that a
// decoded line end or NUL cannot cut or break the line.
void blank_controls(std::string& text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      c = ' ';
  }
}

// One encoded-word at `at` ("=?" there): its CP437 text and its length.
// False when it is malformed, its charset unknown or its bytes undecodable.
bool decode_encoded_word(std::string_view value, std::size_t at, const Target& target,
                         std::string& text, std::size_t& length) {
  std::size_t q1 = value.find('?', at + 2);
  if (q1 == std::string_view::npos || q1 == at + 2 || q1 + 2 >= value.size() ||
      value[q1 + 2] != '?')
    return false;
  std::string_view charset = value.substr(at + 2, q1 - at - 2);
  // A language tag after "*" names no charset.
  charset = charset.substr(0, charset.find('*'));
  char enc = value[q1 + 1];
  std::size_t start = q1 + 3;
  std::size_t q2 = value.find('?', start);
  if (q2 == std::string_view::npos || q2 + 1 >= value.size() || value[q2 + 1] != '=')
    return false;
  std::string_view encoded = value.substr(start, q2 - start);
  if (encoded.find_first_of(" \t\r\n") != std::string_view::npos)
    return false;
  std::string bytes;
  bool ok = false;
  if (enc == 'Q' || enc == 'q')
    ok = decode_q(encoded, bytes);
  else if (enc == 'B' || enc == 'b')
    ok = decode_b(encoded, bytes);
  if (!ok || target.convert(bytes, charset, text) != 0)
    return false;
  blank_controls(text);
  length = q2 + 2 - at;
  return true;
}

std::string plain_text(std::string_view text, std::string_view fallbackCharset,
                       const Target& target) {
  if (!kit::has_8bit(text))
    return std::string(text);
  std::string out;
  if (kit::valid_utf8(text) && target.convert(text, "UTF-8", out) == 0)
    return out;
  if (!fallbackCharset.empty() && target.convert(text, fallbackCharset, out) == 0)
    return out;
  if (!target.rawCharset.empty() && target.convert(text, target.rawCharset, out) == 0)
    return out;
  return std::string(text);
}

bool only_blanks(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// Adds one physical line per round, without its CR and line feed. The blank or tab that marks a
// continuation is kept, so "a\r\n b" becomes "a b" and the words stay apart.
std::string unfold_header_value(std::string_view text) {
  std::string value;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    value += line;
    // Testing end + 1 here also keeps the read of the next character inside the text.
    if (end == std::string_view::npos || end + 1 >= text.size())
      break;
    char next = text[end + 1];
    if (next != ' ' && next != '\t')
      break;
    pos = end + 1;
  }
  return value;
}

std::string charset_parameter(std::string_view value) {
  std::string lower = dos::lower_ascii(value);
  std::size_t c = lower.find("charset=");
  if (c == std::string::npos)
    return "";
  std::string cs = lower.substr(c + 8);
  // A quoted value runs to the closing quote, or to the end when there is none; an unquoted one
  // stops at a semicolon, blank or tab.
  if (!cs.empty() && cs[0] == '"') {
    cs.erase(0, 1);
    cs = cs.substr(0, cs.find('"'));
  } else {
    cs = cs.substr(0, cs.find_first_of("; \t"));
  }
  return cs;
}

std::string content_type_charset(std::string_view article) {
  constexpr std::string_view kKey = "Content-Type:";
  std::size_t pos = 0;
  while (pos < article.size()) {
    std::size_t end = article.find('\n', pos);
    std::string_view line = article.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (line.empty() || line == "\r")
      break;  // the end of the header
    // The value is taken from article and not from line, so that a charset on a continuation line
    // is found too. The first Content-Type line decides, even when it names no charset.
    if (dos::compare_nocase(line, kKey, kKey.size()) == 0)
      return charset_parameter(unfold_header_value(article.substr(pos + kKey.size())));
    if (end == std::string_view::npos)
      break;
    pos = end + 1;
  }
  return "";
}

namespace {

std::string header_text_to(std::string_view value, std::string_view fallbackCharset,
                           const Target& target) {
  // Most values hold no encoded-word: converted whole, without the pieces.
  if (value.find("=?") == std::string_view::npos)
    return plain_text(value, fallbackCharset, target);
  std::string out;
  std::string plain;       // undecoded text since the last encoded-word
  bool afterWord = false;  // the last piece was an encoded-word
  std::size_t i = 0;
  while (i < value.size()) {
    std::size_t at = value.find("=?", i);
    std::string word;
    std::size_t length = 0;
    while (at != std::string_view::npos && !decode_encoded_word(value, at, target, word, length))
      at = value.find("=?", at + 1);
    if (at == std::string_view::npos) {
      plain += value.substr(i);
      break;
    }
    plain += value.substr(i, at - i);
    // Blanks between two encoded-words only separate them.
    if (!(afterWord && only_blanks(plain)))
      out += plain_text(plain, fallbackCharset, target);
    plain.clear();
    out += word;
    afterWord = true;
    i = at + length;
  }
  out += plain_text(plain, fallbackCharset, target);
  return out;
}

std::string header_value_to(std::string_view text, std::string_view fallbackCharset,
                            const Target& target) {
  std::string value = unfold_header_value(text);
  if (value.find("=?") == std::string::npos && !kit::has_8bit(value))
    return value;
  return header_text_to(value, fallbackCharset, target);
}

}  // namespace

std::string header_text_to_cp437(std::string_view value, std::string_view fallbackCharset) {
  return header_text_to(value, fallbackCharset, kCp437Target);
}

std::string header_value_to_cp437(std::string_view text, std::string_view fallbackCharset) {
  return header_value_to(text, fallbackCharset, kCp437Target);
}

std::string header_value_to_utf8(std::string_view text, std::string_view fallbackCharset) {
  return header_value_to(text, fallbackCharset, kUtf8Target);
}
