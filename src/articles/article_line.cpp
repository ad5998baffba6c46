// The fixed-width article line: building it and reading its number back.
#include "articles/article_line.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies `text` into the field at `pos`, cut to `Width`; the line is blank
// beyond it. A text that fills its field, as the list's texts do, is one
// copy of a known size.
template <std::size_t Width>
void put_field(ArticleLine& line, int pos, std::string_view text) {
  char* out = line.text + pos;
  if (text.size() >= Width)
    std::memcpy(out, text.data(), Width);
  else if (!text.empty())
    std::memcpy(out, text.data(), text.size());
}

// The number's low eight digits, two at a time.
void put_number(ArticleLine& line, uint32_t n) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  n %= 100000000u;
  for (int i = ArticleLine::kNumberDigits - 2; i >= 0; i -= 2) {
    std::memcpy(line.text + i, kPairs + 2 * (n % 100), 2);
    n /= 100;
  }
}

}  // namespace

std::string ArticleLine::shown() const {
  return std::string(text + kReadMark, strnlen(text + kReadMark, kSize - kReadMark));
}

std::string ArticleLine::subject() const {
  return std::string(text + kSubject, strnlen(text + kSubject, kSize - kSubject));
}

void make_article_line(ArticleLine& line, int32_t number, std::string_view sender,
                       std::string_view sizeText, std::string_view subject) {
  std::memset(line.text, ' ', ArticleLine::kEnd);
  put_number(line, number < 0 ? 0u : static_cast<uint32_t>(number));
  line.text[8] = '.';
  line.text[14] = '<';
  put_field<ArticleLine::kSenderWidth>(line, ArticleLine::kSender, sender);
  line.text[25] = '>';
  // A size text longer than its field keeps its last four characters, so the
  // digits stay right-aligned.
  std::string_view size = sizeText.size() > 4 ? sizeText.substr(sizeText.size() - 4) : sizeText;
  put_field<4>(line, ArticleLine::kSizeText + 4 - static_cast<int>(size.size()), size);
  put_field<ArticleLine::kSubjectWidth>(line, ArticleLine::kSubject, subject);
  // NUL bytes of the texts become blanks; nothing else on the line is one.
  // They are rare: looked for, not tested one by one.
  char* at = line.text;
  const char* end = line.text + ArticleLine::kEnd;
  while (void* z = std::memchr(at, '\0', static_cast<std::size_t>(end - at))) {
    at = static_cast<char*>(z);
    *at++ = ' ';
  }
  std::memset(line.text + ArticleLine::kEnd, 0, ArticleLine::kSize - ArticleLine::kEnd);
}

int32_t article_number(const ArticleLine& line) {
  int32_t n = 0;
  for (int i = 0; i < ArticleLine::kNumberDigits && line.text[i] >= '0' && line.text[i] <= '9';
       ++i) {
    n = n * 10 + (line.text[i] - '0');
  }
  return n;
}

std::string article_file_name(const ArticleLine& line) {
  return std::to_string(article_number(line));
}
