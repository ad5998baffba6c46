// The fixed-width article line: building it and reading its number back.
#include "articles/article_line.h"

#include <cstring>

#include "frame/text_utils.h"

namespace {

// Copies `text` into the field at `pos`, blank-padded or cut to `width`.
void put_field(ArticleLine& line, int pos, std::string text, int width) {
  pad_to(text, width);
  for (int i = 0; i < width; ++i) {
    char c = text[i];
    line.text[pos + i] = c == '\0' ? ' ' : c;
  }
}

}  // namespace

std::string ArticleLine::shown() const {
  return std::string(text + kReadMark, strnlen(text + kReadMark, kSize - kReadMark));
}

std::string ArticleLine::subject() const {
  return std::string(text + kSubject, strnlen(text + kSubject, kSize - kSubject));
}

void make_article_line(ArticleLine& line, int32_t number, const std::string& sender,
                       const std::string& sizeText, const std::string& subject) {
  std::memset(line.text, ' ', sizeof line.text);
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
  std::string size = sizeText.size() > 4 ? sizeText.substr(sizeText.size() - 4) : sizeText;
  if (size.size() < 4)
    size.insert(0, 4 - size.size(), ' ');
  put_field(line, ArticleLine::kSizeText, size, 4);
  put_field(line, ArticleLine::kSubject, subject, ArticleLine::kSubjectWidth);
  line.text[ArticleLine::kEnd] = '\0';
  std::memset(line.text + ArticleLine::kEnd + 1, 0, ArticleLine::kSize - ArticleLine::kEnd - 1);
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
