// Charset conversion through iconv.
#include "mime/text_charset.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>

namespace mime {
namespace {

// Owns one iconv descriptor. Callers check ok() before convert(), because a pair of charsets iconv
// does not know leaves the descriptor at -1.
class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok())
      iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in; a byte that does not convert becomes `standIn`.
  std::string convert(std::string_view in, std::string_view standIn) {
    std::string out;
    // iconv's signature wants a non-const pointer, though it only reads the input.
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char buf[1024];
    while (il > 0) {
      char* op = buf;
      std::size_t ol = sizeof buf;
      std::size_t r = iconv(cd_, &ip, &il, &op, &ol);
      // Saved at once, because the append below may allocate and change errno.
      int err = errno;
      out.append(buf, static_cast<std::size_t>(op - buf));
      // E2BIG only says that buf is full. Its bytes are already appended, so the loop goes on with
      // an empty buffer: 3000 ASCII bytes to UTF-8 take three rounds.
      if (r != static_cast<std::size_t>(-1) || err == E2BIG)
        continue;
      out += standIn;
      ++ip;
      --il;
    }
    char* op = buf;
    std::size_t ol = sizeof buf;
    // A call without input makes iconv write out what it still holds and return to its initial
    // state; without it the last character of some charsets could be lost.
    iconv(cd_, nullptr, nullptr, &op, &ol);
    out.append(buf, static_cast<std::size_t>(op - buf));
    return out;
  }

 private:
  iconv_t cd_;
};

// Charset names come from articles: only what real names use, so that no
// "//" suffix or path reaches iconv_open.
bool plausible_charset(std::string_view name) {
  // A refused name is no error: text_to_utf8 then goes by the bytes. "iso-8859-1" passes,
  // "utf-8//IGNORE" fails at the slash.
  if (name.empty() || name.size() > 40)
    return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.' || c == ':';
    if (!ok)
      return false;
  }
  return true;
}

bool is_ascii(std::string_view text) {
  for (char c : text) {
    // char may be signed, and then 0xE9 would compare as a negative number without the cast.
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

std::string latin1_to_utf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      // Latin-1 bytes equal their code points, so two UTF-8 bytes suffice: 0xE9 gives 0xC0 | 3 =
      // 0xC3 and 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// The length of the UTF-8 sequence at i, 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only codes past
  // U+10FFFF.
  std::size_t len = c < 0x80                 ? 1
                    : c >= 0xC2 && c <= 0xDF ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
  if (len == 0 || i + len > s.size())
    return 0;
  // The mask keeps the lead byte's payload. For E2 82 AC it is 0x7F >> 3 = 0x0F, leaving 2; the
  // next bytes make it 0x82, then 0x20AC, the euro sign.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // The smallest code that needs each length, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong.
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// Checks nothing itself: len must be the nonzero result of utf8_length for the same i.
char32_t code_at(std::string_view s, std::size_t i, std::size_t len) {
  auto c = static_cast<unsigned char>(s[i]);
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// iconv's transliteration follows the thread's character type: C.UTF-8
// also strips accents.
class TransliterationLocale {
 public:
  TransliterationLocale()
      : loc_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))),
        old_(loc_ ? uselocale(loc_) : nullptr) {}
  ~TransliterationLocale() {
    // The old locale goes back first, since a locale must not be freed while the thread uses it.
    if (old_)
      uselocale(old_);
    if (loc_)
      freelocale(loc_);
  }
  TransliterationLocale(const TransliterationLocale&) = delete;
  TransliterationLocale& operator=(const TransliterationLocale&) = delete;

 private:
  // Declared before old_ because members are initialised in this order and old_ depends on it.
  locale_t loc_;
  locale_t old_;
};

}  // namespace

TerminalCharset terminal_charset_from_environment() {
  const char* name = std::getenv("TIDEPOOL_TERMINAL");
  return name && std::string_view(name) == "ansi" ? TerminalCharset::kCp437
                                                  : TerminalCharset::kUtf8;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = utf8_length(text, i);
    if (len == 0)
      return false;
    i += len;
  }
  return true;
}

std::string text_to_utf8(std::string_view bytes, std::string_view declared) {
  if (is_ascii(bytes))
    return std::string(bytes);
  // Many articles say us-ascii and hold 8-bit text all the same.
  std::string lower;
  for (char c : declared) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  bool saysAscii = lower == "us-ascii" || lower == "ascii" || lower == "ansi_x3.4-1968";
  // A usable declared charset wins even over bytes that happen to be valid UTF-8. Only an ASCII
  // claim, an implausible name or one iconv does not know falls through.
  if (!saysAscii && plausible_charset(declared)) {
    Iconv cd("UTF-8", std::string(declared));
    if (cd.ok())
      return cd.convert(bytes, "\xEF\xBF\xBD");
  }
  if (is_valid_utf8(bytes))
    return std::string(bytes);
  // Latin-1 comes last because it gives every byte a meaning and so cannot fail.
  return latin1_to_utf8(bytes);
}

std::string harmless_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = utf8_length(utf8, i);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    // Tested as a code point, since single bytes mislead: 0x9B ends the letter U+00DB (C3 9B) as
    // well as the control U+009B (C2 9B).
    char32_t cp = code_at(utf8, i, len);
    if (cp == '\r') {
      out += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
        ++i;
    } else if ((cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F)) {
      out += '?';
    } else {
      out.append(utf8.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string for_terminal(std::string_view utf8, TerminalCharset charset) {
  if (charset == TerminalCharset::kUtf8 || is_ascii(utf8))
    return std::string(utf8);
  // Stays in scope until convert has returned, so the whole conversion runs under this locale.
  TransliterationLocale scope;
  Iconv cd("CP437//TRANSLIT", "UTF-8");
  if (!cd.ok())
    return std::string(utf8);
  return cd.convert(utf8, "?");
}

}  // namespace mime
