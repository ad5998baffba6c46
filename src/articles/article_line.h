// One fixed-width line of an article page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 93 bytes: "%08ld.     <%s>%s %s" (number, read mark at 12, tag mark at 13,
// sender at 15-24, size at 26-29, subject at 31-87), NUL at 88.
struct ArticleLine {
  static constexpr int kSize = 93;
  static constexpr int kNumberDigits = 8;
  static constexpr int kReadMark = 12;
  static constexpr int kTagMark = 13;
  static constexpr int kSender = 15;
  static constexpr int kSenderWidth = 10;
  static constexpr int kSizeText = 26;
  static constexpr int kSubject = 31;
  static constexpr int kSubjectWidth = 57;
  static constexpr int kEnd = 88;
  // The largest number the 8-digit field holds; larger ones are not listed.
  static constexpr int32_t kMaxNumber = 99999999;
  char text[kSize] = {};

  // The 76 characters shown on screen: the line from byte 12 on.
  std::string shown() const;
  // The subject field (57 characters, blank-padded).
  std::string subject() const;
  bool read() const { return text[kReadMark] == 'R'; }
  bool tagged() const { return text[kTagMark] == 'M'; }
};

// Builds the line; keeps every position fixed whatever the number or size
// (a number beyond 8 digits keeps its low 8 digits, texts are padded or cut
// to their fields, NUL bytes become blanks).
void make_article_line(ArticleLine& line, int32_t number, std::string_view sender,
                       std::string_view sizeText, std::string_view subject);
// The number at the start of the line.
int32_t article_number(const ArticleLine& line);
// The article's file name: its number without leading zeros.
std::string article_file_name(const ArticleLine& line);
