// The fixed-width article line: building it and reading its number back.
#include "articles/article_line.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies `text` into the field at `pos`, cut to `width`; the line is blank
// beyond it.
void put_field(ArticleLine& line, int pos, std::string_view text, int width) {
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(width));
  if (n == 0)
    return;
  char* out = line.text + pos;
  std::memcpy(out, text.data(), n);
  // NUL bytes are rare: looked for, not tested one by one.
  const char* end = out + n;
  while (void* z = std::memchr(out, '\0', static_cast<std::size_t>(end - out))) {
    out = static_cast<char*>(z);
    *out++ = ' ';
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
  uint32_t n = number < 0 ? 0u : static_cast<uint32_t>(number) % 100000000u;
  for (int i = ArticleLine::kNumberDigits - 1; i >= 0; --i) {
    line.text[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  line.text[8] = '.';
  line.text[14] = '<';
  put_field(line, ArticleLine::kSender, sender, ArticleLine::kSenderWidth);
  line.text[25] = '>';
  // A size text longer than its field keeps its last four characters, so the
  // digits stay right-aligned.
  std::string_view size = sizeText.size() > 4 ? sizeText.substr(sizeText.size() - 4) : sizeText;
  put_field(line, ArticleLine::kSizeText + 4 - static_cast<int>(size.size()), size,
            static_cast<int>(size.size()));
  put_field(line, ArticleLine::kSubject, subject, ArticleLine::kSubjectWidth);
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
