// Today's articles answered and posted: encoded-words and charsets in the
// attribution, the quote and the subject, in the charset of the caller's
// editor; 8-bit headers and bodies going out as UTF-8 with their MIME lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "frame/header_text.h"
#include "posting/follow_up_subject.h"
#include "posting/mime_header.h"
#include "posting/outgoing_header.h"
#include "posting/outgoing_stamp.h"
#include "posting/quote_article.h"
#include "posting/reply_address.h"
#include "posting_fixture.h"

namespace {

using postingtest::crlf;
using postingtest::run_with_keys;

// "Grüße aus Köln" in the code page the screen and its entry fields hold.
const char kGruesseCp437[] = "Gr\x81\xE1\x65 aus K\x94ln";
const char kGruesseUtf8[] = "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln";

// The editor's charset for the test's length: a caller on a BBS terminal or
// on a console.
class TerminalScope {
 public:
  explicit TerminalScope(bool ansi) {
    if (ansi)
      setenv("TIDEPOOL_TERMINAL", "ansi", 1);
    else
      unsetenv("TIDEPOOL_TERMINAL");
  }
  ~TerminalScope() { unsetenv("TIDEPOOL_TERMINAL"); }
  TerminalScope(const TerminalScope&) = delete;
  TerminalScope& operator=(const TerminalScope&) = delete;
};

std::string lf_of(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r')
      out += c;
  }
  return out;
}

TEST(MimeHeader, EightBitValuesAsEncodedWords) {
  EXPECT_EQ(mime_header_value("Hello world", 9), "Hello world");
  EXPECT_EQ(mime_header_value("tab\there", 9), "tab here");
  EXPECT_EQ(mime_header_value(kGruesseCp437, 9), "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=");
  // What a phrase or a comment may not hold is encoded too.
  EXPECT_EQ(mime_header_value("J\x94rg (\"x\")", 9), "=?UTF-8?Q?J=C3=B6rg_=28=22x=22=29?=");
  // A long value: every line at most 76 characters, every word at most 75,
  // no character split, and decoded it is the text again.
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += std::string(kGruesseCp437) + " \x9A\x62\x65r ";
  std::string value = mime_header_value(longText, 9);
  std::string line = "Subject: ";
  for (char c : value) {
    if (c == '\n') {
      EXPECT_LE(line.size(), 76u) << line;
      line.clear();
    } else {
      line += c;
    }
  }
  EXPECT_LE(line.size(), 76u) << line;
  EXPECT_GT(std::count(value.begin(), value.end(), '\n'), 3);
  EXPECT_EQ(value.find("=C3\n"), std::string::npos) << value;
  std::string back = header_value_to_cp437(value + "\n");
  while (!back.empty() && back.back() == ' ') back.pop_back();
  std::string want = longText;
  while (!want.empty() && want.back() == ' ') want.pop_back();
  EXPECT_EQ(back, want);
}

class MimePostingTest : public postingtest::PostingTest {
 protected:
  void article(const std::string& text) {
    t.file("news/7", text);
    ::chmod(t.host("news/7").c_str(), 0444);
  }
  std::string quote_of(const std::string& text) {
    article(text);
    run_with_keys("", [] { EXPECT_EQ(quote_article("7", "c:\\u\\q"), 0); });
    EXPECT_EQ(read("news/7"), text);
    ::chmod(t.host("news/7").c_str(), 0644);
    return lf_of(read("u/q"));
  }
};

const char kQpLatin1[] =
    "From: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@remote.example>\r\n"
    "Subject: =?UTF-8?Q?Re:_Gr=C3=BC=C3=9Fe?=\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=ISO-8859-1\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
    "Gr=FC=DFe aus K=F6ln, ein weicher Zeilen=\r\n"
    "umbruch.\r\n";

// "Grüße aus Köln – 5 €" and a second line, in base64 with CR LF line ends.
const char kBase64Utf8[] =
    "From: anna@example.org (=?UTF-8?B?QW5uYSDDlnN0?=)\r\n"
    "Subject: Preis\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "R3LDvMOfZSBhdXMgS8O2bG4g4oCTIDUg4oKsDQp6d2VpdGUNCg==\r\n";

const char kMultipart[] =
    "From: carl@example.org\r\n"
    "Subject: Bilder\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed;\r\n boundary=\"=-sep\"\r\n\r\n"
    "This is a multi-part message in MIME format.\r\n"
    "--=-sep\r\n"
    "Content-Type: multipart/alternative; boundary=alt\r\n\r\n"
    "--alt\r\n"
    "Content-Type: text/html; charset=utf-8\r\n\r\n"
    "<p>Sch&ouml;n</p>\r\n"
    "--alt\r\n"
    "Content-Type: text/plain; charset=windows-1252\r\n"
    "Content-Transfer-Encoding: 8bit\r\n\r\n"
    "Sch\xf6n \x93warm\x94\r\n"
    "--alt--\r\n"
    "--=-sep\r\n"
    "Content-Type: image/jpeg; name=\"hafen.jpg\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "/9j/4AAQSkZJRgABAQ==\r\n"
    "--=-sep--\r\n";

TEST_F(MimePostingTest, QuotesAreDecodedInTheEditorsCharset) {
  struct Case {
    const char* name;
    const char* article;
    bool ansi;
    std::string quote;
  } cases[] = {
      {"quoted-printable Latin-1, console", kQpLatin1, false,
       "J\xC3\xB6rg M\xC3\xBCller <joerg@remote.example> writes:\n>\n"
       "> Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln, ein weicher Zeilenumbruch.\n\n"},
      {"quoted-printable Latin-1, BBS terminal", kQpLatin1, true,
       "J\x94rg M\x81ller <joerg@remote.example> writes:\n>\n"
       "> Gr\x81\xE1\x65 aus K\x94ln, ein weicher Zeilenumbruch.\n\n"},
      {"base64 UTF-8, console", kBase64Utf8, false,
       "anna@example.org (Anna \xC3\x96st) writes:\n>\n"
       "> Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln \xE2\x80\x93 5 \xE2\x82\xAC\n> zweite\n\n"},
      {"base64 UTF-8, BBS terminal", kBase64Utf8, true,
       "anna@example.org (Anna \x99st) writes:\n>\n"
       "> Gr\x81\xE1\x65 aus K\x94ln - 5 EUR\n> zweite\n\n"},
      {"multipart: its first plain text part", kMultipart, false,
       "carl@example.org writes:\n>\n> Sch\xC3\xB6n \xE2\x80\x9Cwarm\xE2\x80\x9D\n\n"},
      {"multipart on a BBS terminal", kMultipart, true,
       "carl@example.org writes:\n>\n> Sch\x94n \"warm\"\n\n"},
      // No charset and no UTF-8: the BBS's own CP437, as the list takes it.
      {"undeclared CP437, BBS terminal", "From: a@b\r\n\r\nGr\x81\xE1\x65\r\n", true,
       "a@b writes:\n>\n> Gr\x81\xE1\x65\n\n"},
      {"undeclared CP437, console", "From: a@b\r\n\r\nGr\x81\xE1\x65\r\n", false,
       "a@b writes:\n>\n> Gr\xC3\xBC\xC3\x9F\x65\n\n"},
  };
  for (const auto& c : cases) {
    TerminalScope scope(c.ansi);
    EXPECT_EQ(quote_of(c.article), c.quote) << c.name;
  }
}

// The subject as the list shows it, "Re:" tested on that; the mail keeps
// the subject without adding one.
TEST_F(MimePostingTest, SubjectsAreDecodedBeforeReIsTested) {
  struct Case {
    std::string header;
    std::string followUp;
    std::string mail;
  } cases[] = {
      {"Subject: =?UTF-8?Q?Re:_Hello_w=C3=B6rld?=\n", "Re: Hello w\x94rld", "Re: Hello w\x94rld"},
      {"Subject: =?UTF-8?Q?Hello?=\n", "Re: Hello", "Hello"},
      {"Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\n =?UTF-8?Q?_aus_K=C3=B6ln?=\n",
       std::string("Re: ") + kGruesseCp437, kGruesseCp437},
      {"Subject: caf\xe9\nContent-Type: text/plain; charset=ISO-8859-1\n", "Re: caf\x82",
       "caf\x82"},
      {"Subject: Re: plain\n", "Re: plain", "Re: plain"},
  };
  for (const auto& c : cases) {
    article(crlf("From: a@b\n" + c.header + "\nbody\n"));
    std::string subject;
    EXPECT_TRUE(read_follow_up_subject("7", subject));
    EXPECT_EQ(subject, c.followUp) << c.header;
    read_reply_address("7");
    EXPECT_EQ(mail_reply().replySubject, c.mail) << c.header;
    ::chmod(t.host("news/7").c_str(), 0644);
  }
}

// A subject typed on either terminal (the entry field holds CP437) and an
// 8-bit body: encoded-words, the body as UTF-8, the MIME lines after the
// extra headers and before Distribution. A pure ASCII body keeps the header
// without them.
TEST_F(MimePostingTest, EightBitArticlesGoOutAsUtf8) {
  reader().user.realName = "J\x94rg";
  struct Case {
    const char* name;
    bool ansi;
    std::string body;  // as the editor wrote it
    std::string sent;  // the body as it goes out
  } cases[] = {
      {"CP437 caller", true, std::string(kGruesseCp437) + "\r\n",
       std::string(kGruesseUtf8) + "\r\n"},
      {"UTF-8 caller", false, std::string(kGruesseUtf8) + "\r\n",
       std::string(kGruesseUtf8) + "\r\n"},
      {"console editor writing CP437", false, std::string(kGruesseCp437) + "\r\n\x1a",
       std::string(kGruesseUtf8) + "\r\n"},
  };
  const std::string mimeLines =
      "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
      "Content-Transfer-Encoding: 8bit\r\n";
  for (const auto& c : cases) {
    TerminalScope scope(c.ansi);
    t.file("u/body", c.body);
    GroupHeaderFields group;
    group.dist = "world";
    group.ask[0] = "Keywords";
    int result = 99;
    run_with_keys(std::string(kGruesseCp437) + "<Enter>", [&] {
      result = write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", kGruesseCp437, "alt.test", "",
                                 1, group);
    });
    ASSERT_EQ(result, kHeaderWritten) << c.name;
    const OutgoingStamp& s = outgoing_stamp();
    EXPECT_EQ(read("u/sub"),
              "Path: testnode!joe\r\nFrom joe\r\nFrom: joe@testnode (=?UTF-8?Q?J=C3=B6rg?=)\r\n"
              "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=\r\nNewsgroups: alt.test\r\n"
              "Message-ID: " +
                  s.messageId + "\r\nDate: " + s.dateText +
                  "\r\nOrganization: Test Site\r\nLines: 1\r\n"
                  "Keywords: =?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=\r\n" +
                  mimeLines + "Distribution: world\r\n\r\n" + c.sent)
        << c.name;
    EXPECT_EQ(read("u/body"), c.body) << c.name;

    run_with_keys("", [&] {
      result = write_mail_header("c:\\u\\body", "c:\\u\\mail", "joe", "ann@far", kGruesseCp437);
    });
    EXPECT_EQ(read("u/mail"),
              "From joe\r\nTo: ann@far\r\nFrom: joe@testnode (=?UTF-8?Q?J=C3=B6rg?=)\r\n"
              "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=\r\nComments: No comment..\r\n"
              "Message-ID: " +
                  outgoing_stamp().messageId + "\r\nDate: " + outgoing_stamp().dateText +
                  "\r\nOrganization: Test Site\r\n" + mimeLines + "\r\n" + c.sent)
        << c.name;
  }
  // ASCII throughout: no MIME lines, the body as it was.
  reader().user.realName = "Joe Bloggs";
  t.file("u/body", "Hello\r\n");
  GroupHeaderFields group;
  group.dist = "world";
  run_with_keys("", [&] {
    write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", "Plain", "alt.test", "", 1, group);
  });
  std::string sent = read("u/sub");
  EXPECT_EQ(sent.find("MIME-Version"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\r\nLines: 1\r\nDistribution: world\r\n\r\nHello\r\n"), std::string::npos)
      << sent;
}

}  // namespace
