// The header parse, the size text and the fixed line layout.
#include "articles/article_header.h"

#include <gtest/gtest.h>

#include <string>

#include "articles/article_line.h"

namespace {

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

struct HeaderCase {
  const char* name;
  std::string data;
  std::string sender;   // unpadded
  std::string subject;  // unpadded
};

TEST(ArticleHeader, SenderAndSubject) {
  const HeaderCase cases[] = {
      {"comment", "From: js@host.com (John Smith)\nSubject: Re: hello\n\nbody", "John Smith",
       "Re: hello"},
      {"initials", "From: js@host.com (John Quincy Smith)\n", "J Q Smith", ".. no subject .."},
      {"initials three words", "From: x (Mary Ann Example)\n", "M A Example", ".. no subject .."},
      {"lower case words give nothing", "From: x (john smith long)\n", "long", ".. no subject .."},
      {"McDonald gives its M only", "From: x (Ronald McDonald)\n", "R McDonald",
       ".. no subject .."},
      {"address at 6", "From: jsmith@host.example\n", "jsmith", ".. no subject .."},
      {"address at 3", "From: joe@host.example\n", "joe", ".. no subject .."},
      {"empty comment", "From: joe@host.example ()\n", "joe", ".. no subject .."},
      {"bang path", "From: site!joe\n", "site", ".. no subject .."},
      {"no from", "Subject: x\n", "..noname..", "x"},
      {"unbalanced paren", "From: a@b (Jo Bloggs\nSubject: s\n", "Jo Bloggs", "s"},
      {"from at the very end", "Subject: s\nFrom:", "..noname..", "s"},
      {"subject at the very end", "From: joe@h\nSubject:", "joe", ""},
      {"subject then one char", "Subject:x", "..noname..", ""},
      {"subject from the next line", "Subject:\nnext line\n", "..noname..", "next line"},
      {"tabs become blanks", "Subject:\ta\tb\r\n", "..noname..", "a b"},
      {"carriage return cut", "Subject: hello\r\n", "..noname..", "hello"},
      {"case-sensitive keywords", "subject: no\nfrom: nobody\n", "..noname..", ".. no subject .."},
      {"empty article", "", "..noname..", ".. no subject .."},
      {"NUL ends the text", std::string("From: joe@h\n\0Subject: hidden\n", 29), "joe",
       ".. no subject .."},
  };
  for (const auto& c : cases) {
    std::string sender, subject;
    parse_article_header(c.data, sender, subject);
    EXPECT_EQ(sender, pad(c.sender, 10)) << c.name;
    EXPECT_EQ(subject, pad(c.subject, 57)) << c.name;
  }
}

TEST(ArticleHeader, LongTextsAreCut) {
  std::string sender, subject;
  std::string longSubject(80, 's');
  parse_article_header("Subject: " + longSubject + "\n", sender, subject);
  EXPECT_EQ(subject, std::string(57, 's'));

  // A line of several KB, and a keyword beyond the 4095 bytes looked at.
  std::string data = "From: (" + std::string(5000, 'a') + ")\n";
  parse_article_header(data, sender, subject);
  EXPECT_EQ(sender, std::string(10, 'a'));
  std::string late = std::string(4090, 'x') + "Subject: late\n";
  parse_article_header(late, sender, subject);
  EXPECT_EQ(subject, pad(".. no subject ..", 57));
}

TEST(ArticleHeader, SizeText) {
  const std::pair<long, const char*> cases[] = {
      {100, "   1"},    {63, "   0"},       {0, "   0"}, {64 * 9999, "9999"},
      {640000, "9999"}, {50000000, "9999"}, {-1, "   0"}};
  for (const auto& [length, text] : cases) EXPECT_EQ(size_text(length), text) << length;
}

TEST(ArticleLine, PositionsStayFixed) {
  ArticleLine line;
  make_article_line(line, 1234, "John Smith", "   1", pad("Re: hello", 57));
  EXPECT_STREQ(line.text, ("00001234.     <John Smith>   1 " + pad("Re: hello", 57)).c_str());
  EXPECT_EQ(line.shown().size(), 76u);
  EXPECT_EQ(article_file_name(line), "1234");

  // Oversized inputs keep the marks and the subject in place.
  make_article_line(line, 123456789, std::string(30, 'n'), "12345",
                    std::string("a\0b", 3) + std::string(100, 'z'));
  EXPECT_EQ(line.text[ArticleLine::kReadMark], ' ');
  EXPECT_EQ(line.text[ArticleLine::kTagMark], ' ');
  EXPECT_EQ(line.text[14], '<');
  EXPECT_EQ(line.text[25], '>');
  EXPECT_EQ(line.text[30], ' ');
  EXPECT_EQ(line.text[ArticleLine::kSubject], 'a');
  EXPECT_EQ(line.text[ArticleLine::kSubject + 1], ' ');
  EXPECT_EQ(line.text[ArticleLine::kEnd], '\0');
  EXPECT_EQ(std::string(line.text).size(), 88u);
}

}  // namespace
