// Character set conversion through the host's iconv, with its
// transliteration for what CP437 cannot show.
#include "platform/kit/charset_convert.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/dos/word_bytes.h"

namespace kit {
namespace {

// iconv's transliteration follows the character type of the thread's locale:
// the C locale knows only punctuation, C.UTF-8 also strips accents.
locale_t transliteration_locale() {
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

class LocaleScope {
 public:
  explicit LocaleScope(locale_t loc) : old_(loc ? uselocale(loc) : nullptr) {}
  ~LocaleScope() {
    if (old_)
      uselocale(old_);
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  locale_t old_;
};

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok())
      iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Charset names come from articles: only the characters real names use, so
// that no suffix or path reaches iconv_open.
bool plausible_charset(std::string_view name) {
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

}  // namespace

bool has_8bit(std::string_view text) {
  // Eight bytes at a time: most header values are plain ASCII throughout.
  std::size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= text.size(); i += 8) high |= word_bytes::load(text.data() + i);
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & word_bytes::kHigh) != 0;
}

bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > text.size())
      return false;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

int convert_to_cp437(std::string_view in, std::string_view charset, std::string& out) {
  out.clear();
  if (!plausible_charset(charset))
    return -1;
  LocaleScope scope(transliteration_locale());
  Iconv cd("CP437//TRANSLIT", std::string(charset).c_str());
  if (!cd.ok())
    return -1;
  char* ip = const_cast<char*>(in.data());
  std::size_t il = in.size();
  char buf[256];
  while (true) {
    char* op = buf;
    std::size_t ol = sizeof buf;
    std::size_t r = iconv(cd.get(), il > 0 ? &ip : nullptr, &il, &op, &ol);
    int err = errno;
    out.append(buf, static_cast<std::size_t>(op - buf));
    if (r != static_cast<std::size_t>(-1)) {
      if (il == 0)
        break;
      continue;
    }
    if (err == E2BIG)
      continue;
    // A malformed or cut-off sequence: one stand-in, then on with the rest.
    out += '?';
    if (err == EINVAL || il <= 1)
      break;
    ++ip;
    --il;
  }
  // Back to the initial shift state (stateful charsets may write here).
  char* op = buf;
  std::size_t ol = sizeof buf;
  iconv(cd.get(), nullptr, nullptr, &op, &ol);
  out.append(buf, static_cast<std::size_t>(op - buf));
  return 0;
}

}  // namespace kit
