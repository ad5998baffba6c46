// One fixed-width line of an article page.
#pragma once

#include <cstdint>
#include <string>

// 93 bytes: "%08ld.     <%s>%s %s" (number, read mark at 12, tag mark at 13,
// sender at 15-24, size at 26-29, subject at 31-87), NUL at 88.
struct ArticleLine {
  static constexpr int kSize = 93;
  static constexpr int kReadMark = 12;
  static constexpr int kTagMark = 13;
  static constexpr int kSubject = 31;
  char text[kSize] = {};

  // The 76 characters shown on screen: the line from byte 12 on.
  std::string shown() const;
};

// Builds the line; keeps every position fixed whatever the number or size.
void make_article_line(ArticleLine& line, int32_t number, const std::string& sender,
                       const std::string& sizeText, const std::string& subject);
// The article's file name: its number without leading zeros.
std::string article_file_name(const ArticleLine& line);
