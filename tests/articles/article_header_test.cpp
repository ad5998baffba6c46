// The header parse, the size text and the fixed line layout.
#include "articles/article_header.h"

#include <gtest/gtest.h>

#include <string>

#include "articles/article_line.h"
#include "platform/dos/dos_file.h"
#include "support/dos_host_tree.h"

namespace {

// Also cuts a text longer than n. The table below relies on that: "M A Example" has 11 characters
// and is compared as "M A Exampl".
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

// A name that fits in ten characters stays whole, as "John Smith" does. In the longer ones the
// last word is kept and capitals before it become initials, so "John Quincy Smith" gives "J Q
// Smith". Without a usable comment the sender is the address up to the @ or the !. The character
// after "Subject:" is skipped whatever it is: "Subject:x" gives an empty subject, and a line end
// there brings in the next line. The NUL case passes its length, 29, because a plain literal would
// stop at the NUL.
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
    // New strings for each case, so that a value left by the case before cannot make this one
    // pass.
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
  // The closing parenthesis lies beyond the text looked at, so the name is taken from an open
  // comment and cut to ten.
  parse_article_header(data, sender, subject);
  EXPECT_EQ(sender, std::string(10, 'a'));
  // Only 4095 - 4090 = 5 characters of the keyword, "Subje", fall inside the limit, so it is not
  // recognised and the default text appears.
  std::string late = std::string(4090, 'x') + "Subject: late\n";
  parse_article_header(late, sender, subject);
  EXPECT_EQ(subject, pad(".. no subject ..", 57));
}

// The list reads the file's bytes as they are on disk; what it makes of them
// must be what the first 4095 characters read in text mode give.
TEST(ArticleHeader, BytesOnDiskParseAsTextMode) {
  // Each line is three bytes on disk but two characters in text mode. 1500 lines put the next
  // keyword at byte 4500 but at character 3000, still within the 4095.
  std::string manyShortLines;
  for (int i = 0; i < 1500; ++i) manyShortLines += "X\r\n";
  // 3000 lines make 6000 characters even after the carriage returns are dropped, so the keyword
  // behind them is out of reach.
  std::string tooManyShortLines;
  for (int i = 0; i < 3000; ++i) tooManyShortLines += "X\r\n";
  std::string body(9000, 'b');
  // The cases carry no expected values, since the loop below works them out from a text-mode read.
  // Several sit right on the limit of 4095 characters: 4094 x's and a CR LF fill it with the line
  // feed as the last character, and 4087 x's plus the eight of "Subject:" fill it with no room for
  // a value. NULs are added as separate strings or with an explicit length, as a plain literal
  // would end at them.
  const std::pair<const char*, std::string> cases[] = {
      {"CR LF header",
       "Path: a!b\r\nFrom: js@h.org (John Smith)\r\nSubject: Re: hi\r\n\r\nbody\r\n"},
      {"bare LF header", "From: js@h.org\nSubject: hi\n\nbody\n"},
      {"subject only in the body", "From: js@h.org\r\n\r\nSubject: body line\r\n"},
      {"from only in the body", "Subject: s\r\n\r\nFrom: body@h\r\n"},
      {"keyword then CR LF", "Subject:\r\nFrom: x@y\r\n\r\n"},
      {"keyword then CR LF, value on the next line", "Subject:\r\n next\r\nFrom: x@y\r\n\r\n"},
      {"keyword at the empty line, body folds on", "From: a@b\r\nSubject:\r\n\r\n body\r\n"},
      {"CR CR LF", "Subject: a\r\r\n b\r\nFrom: x@y (A B)\r\r\n\r\n"},
      {"lone CR line ends the header", "From: a@b\r\n\r\r\nSubject: body\r\n"},
      {"lone CRs inside", "Subject: a\rb\r\nFrom: x\r@y\r\n\r\n"},
      {"folded", "Subject: one\r\n two\r\n\tthree\r\nFrom: a@b (X\r\n Y Z W)\r\n\r\n"},
      {"Ctrl-Z in the header", "From: a@b\r\n\x1aSubject: hidden\r\n\r\n"},
      {"Ctrl-Z after a CR", "From: a@b\r\nSubject: a\r\x1a\n\r\n"},
      {"NUL in the header", "From: a@b\r\n" + std::string(1, '\0') + "Subject: hidden\r\n\r\n"},
      {"NUL in the body", "From: a@b\r\nSubject: s\r\n\r\n" + std::string(1, '\0') + "x"},
      {"no empty line", "From: a@b\r\nSubject: s\r\n"},
      {"no line end", "Subject: s"},
      {"empty line only", "\r\n"},
      {"empty", ""},
      {"header longer than the text",
       "From: (" + std::string(5000, 'a') + ")\r\nSubject: s\r\n\r\n"},
      {"CR LF pairs move the text's end", manyShortLines + "Subject: mid\r\nFrom: m@h\r\n\r\n"},
      {"keyword past the text's end", tooManyShortLines + "Subject: late\r\n\r\n"},
      {"CR LF across the text's end", std::string(4094, 'x') + "\r\nSubject: s\r\n"},
      {"charset folded",
       "Content-Type: text/plain;\r\n charset=iso-8859-1\r\nSubject: caf\xe9\r\n"
       "From: x@y (Ren\xe9 Z)\r\n\r\n"},
      {"charset at the line end",
       "content-type: text/plain; charset=\"koi8-r\"\r\n"
       "Subject: \xf0\xd2\r\nFrom: a@b\r\n\r\n"},
      {"charset after the header",
       "Subject: caf\xe9\r\nFrom: a@b\r\n\r\n"
       "Content-Type: text/plain; charset=iso-8859-1\r\n"},
      {"encoded words",
       "Subject: =?UTF-8?Q?K=C3=A4se?= =?ISO-8859-1?B?5g==?=\r\n"
       "From: =?UTF-8?Q?J=C3=B6rg?= <j@h>\r\n\r\n"},
      {"repeated fields", "X-Subject: first\r\nSubject: second\r\nFrom: a@b\r\nFrom: c@d\r\n\r\n"},
      {"longer than the bytes read", "From: a@b\r\nSubject: s\r\n\r\n" + body},
      {"NUL after both values", std::string("Subject: s\r\nFrom: a@b\r\nX: \0\r\n\r\n", 30)},
      {"NUL in the later value", std::string("Subject: s\r\nFrom: a\0b (N)\r\n\r\n", 29)},
      {"Ctrl-Z in the subject", "From: a@b\r\nSubject: s\x1at\r\n\r\n"},
      {"Ctrl-Z after both values", "Subject: s\r\nFrom: a@b\r\nX: \x1a\r\n\r\n"},
      {"keywords in the body only", "X: y\r\n\r\nbody Subject: late\r\nFrom: b@c\r\nmore\r\n"},
      {"tab and lone CR in plain values",
       "Subject: a\tb\rc\r\r\nFrom: x@y (Ann\tB\r Cee Dee Eff)\r\n\r\n"},
      {"folded plain values", "Subject: one\r\n\ttwo\r\n three\r\nFrom: a@b\r\n (N M)\r\n\r\n"},
      {"8-bit byte late in a long value",
       "From: a@b\r\nSubject: " + std::string(40, 'x') + "\xe9\r\n\r\n"},
      {"subject keyword at the text's end", std::string(4087, 'x') + "Subject:\r\nFrom: a@b\r\n"},
  };
  tptest::DosHostTree t("header_bytes");
  // The scratch directory becomes drive C, so that dos::File can open the article by its bare
  // name.
  ASSERT_EQ(t.map("C=" + t.root()), 0);
  for (const auto& [name, data] : cases) {
    t.file("article", data);
    // What a text-mode read of the first 4096 characters gives.
    dos::File file;
    ASSERT_EQ(file.open("article", "r"), 0) << name;
    char text[4096];
    long got = file.read(text, 4096);
    // Zero is a valid result here, as one of the cases is an empty file; only a negative count is
    // a failed read.
    ASSERT_GE(got, 0) << name;
    std::string wantSender, wantSubject;
    // The expected values come from the other parser, so this test proves that the two agree, not
    // that they are right. SenderAndSubject is what pins the actual values.
    parse_article_header(std::string_view(text, std::min<long>(got, kHeaderTextMax)), wantSender,
                         wantSubject);
    std::string sender, subject;
    // Hands over no more than kHeaderBytesMax raw bytes, with line ends and control characters
    // still in place. A shorter article is passed whole.
    parse_article_bytes(std::string_view(data).substr(0, kHeaderBytesMax), sender, subject);
    EXPECT_EQ(sender, wantSender) << name;
    EXPECT_EQ(subject, wantSubject) << name;
  }
}

TEST(ArticleHeader, SizeText) {
  // The size counts whole units of 64 bytes in four right-aligned columns: 100 bytes give 1 and 63
  // give 0. 640000 bytes would be 10000, a fifth digit, so it stops at 9999, and a negative length
  // shows as 0.
  const std::pair<long, const char*> cases[] = {
      {100, "   1"},    {63, "   0"},       {0, "   0"}, {64 * 9999, "9999"},
      {640000, "9999"}, {50000000, "9999"}, {-1, "   0"}};
  for (const auto& [length, text] : cases) EXPECT_EQ(size_text(length), text) << length;
}

TEST(ArticleLine, PositionsStayFixed) {
  ArticleLine line;
  make_article_line(line, 1234, "John Smith", "   1", pad("Re: hello", 57));
  // The columns add up as follows: eight digits and a dot, five blanks, < at 14, ten of sender, >
  // at 25, four of size, a blank at 30, then 57 of subject from 31 to 87.
  EXPECT_STREQ(line.text, ("00001234.     <John Smith>   1 " + pad("Re: hello", 57)).c_str());
  EXPECT_EQ(line.shown().size(), 76u);
  // The file name is the number without the leading zeros that fill the column.
  EXPECT_EQ(article_file_name(line), "1234");

  // Oversized inputs keep the marks and the subject in place.
  make_article_line(line, 123456789, std::string("n\0\0n", 4) + std::string(30, 'n'), "12345",
                    std::string("a\0b", 3) + std::string(100, 'z'));
  // NULs inside a field turn into blanks. Left as they are, they would end the C string early and
  // hide the rest of the line.
  EXPECT_EQ(std::string(line.text + ArticleLine::kSender, 5), "n  nn");
  // Both marks must still be blank on a new line, even after a number of nine digits, one more
  // than its column holds.
  EXPECT_EQ(line.text[ArticleLine::kReadMark], ' ');
  EXPECT_EQ(line.text[ArticleLine::kTagMark], ' ');
  EXPECT_EQ(line.text[14], '<');
  EXPECT_EQ(line.text[25], '>');
  // The fifth character of the size "12345" must not spill into this separator.
  EXPECT_EQ(line.text[30], ' ');
  EXPECT_EQ(line.text[ArticleLine::kSubject], 'a');
  EXPECT_EQ(line.text[ArticleLine::kSubject + 1], ' ');
  EXPECT_EQ(line.text[ArticleLine::kEnd], '\0');
  // Subject start 31 plus 57 gives 88. Reaching that length also shows that no NUL is left
  // anywhere inside the line.
  EXPECT_EQ(std::string(line.text).size(), 88u);
}

}  // namespace
