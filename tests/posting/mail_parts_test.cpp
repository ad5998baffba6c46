// The pieces of the mail path: addresses, the reply fields, the quotation,
// the copies in OUT and the hand-over command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "posting/mail_handover.h"
#include "posting/mail_rights.h"
#include "posting/out_copy.h"
#include "posting/quote_article.h"
#include "posting/reply_address.h"
#include "posting_fixture.h"

namespace {

using postingtest::crlf;
using postingtest::run_with_keys;

TEST(ExtractAddress, FromAndReplyToValues) {
  struct Case {
    std::string value, address;
  };
  const Case cases[] = {
      {"Joe Bloggs <joe.b-1@mail.host-2.example>\n", "joe.b-1@mail.host-2.example"},
      {"joe@host (Joe Bloggs)\n", "joe@host"},
      {"   joe@host\n", "joe@host"},
      {"\"Ann (x) <y>\" <ann@h>", "y"},
      {"a <b <c@d>>", "b"},
      {"unclosed <ann@host", "ann@host"},
      {"trailing <", ""},
      {"Just A Name", "Just"},
      {"", ""},
      {"tab\tseparated", "tab"},
      {"joe@x.org\rbcc@evil.example", "joe@x.org"},
      {std::string("joe@x.org\0bcc@evil", 19), "joe@x.org"},
      {"Joe <joe@x.org\x1b[2J>", "joe@x.org"},
      {"joe@x.org\x7f bcc", "joe@x.org"},
      {"\r joe@x.org", ""},
      {std::string(400, 'x'), std::string(319, 'x')},
  };
  for (const Case& c : cases) {
    std::string text = c.value;
    // The argument is input and result at once, hence the copy of the case's value.
    extract_address(text);
    EXPECT_EQ(text, c.address) << c.value;
  }
}

TEST(OutCopyStem, StemsOfAddresses) {
  struct Case {
    std::string address, stem;
  };
  const Case cases[] = {
      {"joe@sun.example.com", "sun"},
      {"joe@averylonghostname.org", "averylon"},
      {"billy-bob", "billy"},
      {"host!user", "host!use"},
      {"a.b", "a"},
      {"-x", "noname"},
      {"joe@.com", "noname"},
      {"", "noname"},
      {"x@a/b", "a"},
      {"x@..\\..\\etc", "noname"},
      // A backslash in the host part ends the stem: it stays a plain name.
      {"x@ab\\..\\..\\cd", "ab"},
      {"x@\\\\srv\\share", "noname"},
      {"x@c:zz", "c"},
      {"x@a*?", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(out_copy_stem(c.address), c.stem) << c.address;
}

TEST(RmailCommand, VariantsAndLimits) {
  EXPECT_EQ(rmail_command("joe", "ann@h", "c:\\u\\TMP2.$$$"),
            "/cRMAIL -ujoe ann@h <c:\\u\\TMP2.$$$ >NUL:");
  EXPECT_EQ(rmail_command("joe", "ann@h", "c:\\u\\TMP2.$$$", false),
            "/cRMAIL -ujoe ann@h <c:\\u\\TMP2.$$$ >NUL");
  // Commands of exactly 129 characters: the article's fits, the moderator's
  // does not.
  std::string article = rmail_command("joe", "", "c:\\u\\TMP2.$$$");
  std::string moderator = rmail_command("joe", "", "c:\\u\\TMP2.$$$", false);
  EXPECT_EQ(rmail_command("joe", std::string(129 - article.size(), 'a'), "c:\\u\\TMP2.$$$").size(),
            129u);
  EXPECT_EQ(rmail_command("joe", std::string(129 - moderator.size(), 'a'), "c:\\u\\TMP2.$$$", false)
                .size(),
            129u);
  // The limits are the greatest lengths allowed, so a command of 129 passes the first and is one
  // too long for the second.
  EXPECT_EQ(kMailCommandLimit, 129u);
  EXPECT_EQ(kModeratorCommandLimit, 128u);
}

class MailPartsTest : public postingtest::PostingTest {
 protected:
  // The news directory is the current one, so the code under test gets the bare name "7". The file
  // is left read-only; a caller that writes another article must make it writable first, as the
  // loops below do.
  void article(const std::string& text) {
    t.file("news/7", text);
    ::chmod(t.host("news/7").c_str(), 0444);
  }
};

TEST_F(MailPartsTest, ReplyFields) {
  struct Case {
    std::string header;
    std::string address, subject;
  };
  // Reply-To wins over From in either order, and of two From lines the last counts. Lines after
  // the empty line are body and are ignored. A Subject line without text gives an empty subject,
  // unlike a missing line, which gives the replacement text. Subjects are cut to 299 characters,
  // and a header line of 5000 must not hide the one after it.
  const Case cases[] = {
      {"From: Joe <joe@a.b>\nSubject: Hello\n\nbody\n", "joe@a.b", "Hello"},
      {"From: joe@a.b\nReply-To: list@c.d\nSubject:   Spaced  \n\n", "list@c.d", "Spaced"},
      {"Reply-To: <list@c.d>\nFrom: joe@a.b\nFrom: x@y\n\n", "list@c.d", "... no subject ..."},
      {"From: first@a\nFrom: second@b\n\n", "second@b", "... no subject ..."},
      {"Subject: no author\n\nFrom: body@line\n", "", "no author"},
      {"From:\nSubject:\n\n", "", ""},
      {"Subject: " + std::string(5000, 's') + "\n\n", "", std::string(299, 's')},
      {"X-Long: " + std::string(5000, 'x') + "\nFrom: late@host\n\n", "late@host",
       "... no subject ..."},
      {"Subject: bare lf\nFrom: ann@h", "ann@h", "bare lf"},
      {std::string("From: nul\0@h\nSubject: s\n\n", 25), "nul", "s"},
  };
  for (const Case& c : cases) {
    article(crlf(c.header));
    read_reply_address("7");
    // The result is left in the shared mail_reply(), so each call has to replace what the case
    // before put there.
    EXPECT_EQ(mail_reply().replyAddress, c.address) << c.header.substr(0, 60);
    EXPECT_EQ(mail_reply().replySubject, c.subject) << c.header.substr(0, 60);
    ::chmod(t.host("news/7").c_str(), 0644);
  }
  // A missing article: the address is emptied, the subject kept.
  auto shots = run_with_keys(" ", [] { read_reply_address("8"); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! NEWS ARTIKEL NOT FOUND !!!"));
  EXPECT_EQ(mail_reply().replyAddress, "");
  // "s" is the subject of the last case in the table; a case added after it changes what is
  // expected here.
  EXPECT_EQ(mail_reply().replySubject, "s");
}

TEST_F(MailPartsTest, QuoteArticle) {
  struct Case {
    std::string article, quote;
  };
  // Without a From line both the author line and the lone > are left out. A CR LF is added at the
  // end in each case: after a finished line it makes an empty line, after "middle", cut off by the
  // Ctrl-Z, it just ends the line. Text already quoted gets a second >.
  const Case cases[] = {
      {"Path: x\nFrom: joe@h (Joe)  \nSubject: s\n\nHi\nBye\n",
       "joe@h (Joe) writes:\n>\n> Hi\n> Bye\n\n"},
      {"From: a@b\n\nmiddle\x1a"
       "after\n",
       "a@b writes:\n>\n> middle\n"},
      {"Subject: no from\n\n> old\n", "> > old\n\n"},
      {"From: a@b\nno empty line\n", "a@b writes:\n>\n\n"},
      {"From: a@b\n\nbare\nlf\n", "a@b writes:\n>\n> bare\n> lf\n\n"},
      // An empty line of CR CR LF reads as a lone CR: it still ends the header.
      {"From: a@b\nSubject: s\n\r\nthe body\n", "a@b writes:\n>\n> the body\n\n"},
  };
  for (const Case& c : cases) {
    // An article that contains the word "bare" is written with its LFs as they are. A new case
    // that happens to use the word would skip the conversion too.
    article(c.article.find("bare") != std::string::npos ? c.article : crlf(c.article));
    std::string before = read("news/7");
    run_with_keys("", [] { EXPECT_EQ(quote_article("7", "c:\\u\\q"), 0); });
    // The quotation has CR LF line ends even where the article had bare LFs. All cases write to
    // the same file, so this also shows that it is replaced and not added to.
    EXPECT_EQ(read("u/q"), crlf(c.quote)) << c.article;
    EXPECT_EQ(read("news/7"), before);
    ::chmod(t.host("news/7").c_str(), 0644);
  }
  // NUL bytes in the body are kept.
  article(std::string("From: a\n\nx\0y\n", 13));
  run_with_keys("", [] { quote_article("7", "c:\\u\\q"); });
  EXPECT_EQ(read("u/q"), std::string("a writes:\r\n>\r\n> x\0y\r\n\r\n", 23));
  // Missing article, and a quote file that cannot be written.
  auto shots = run_with_keys(" ", [] { EXPECT_EQ(quote_article("8", "c:\\u\\q2"), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! ARTIKEL NOT FOUND !!!"));
  // The article is missed before a quote file is made, so none is left behind.
  EXPECT_FALSE(exists("u/q2"));
  shots = run_with_keys(" ", [] { EXPECT_EQ(quote_article("7", "c:\\nodir\\q"), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T WRITE ARTIKEL !!!"));
}

TEST_F(MailPartsTest, CopiesInOut) {
  t.file("u/sub", "From joe\r\n\r\nmail\r\n");
  // No OUT, or OUT a file: no copy and no message.
  run_with_keys("", [] { save_out_copy("c:\\u\\sub", "joe@sun.example"); });
  t.file("u/OUT", "a file");
  run_with_keys("", [] { save_out_copy("c:\\u\\sub", "joe@sun.example"); });
  EXPECT_EQ(read("u/OUT"), "a file");
  ::unlink(t.host("u/OUT").c_str());
  t.dir("u/OUT");
  // The first two addresses share the stem sun and must get 001 and 002; the last has no usable
  // stem and becomes noname.
  for (const char* address : {"joe@sun.example", "ann@sun", "billy-bob", "-"}) {
    run_with_keys("", [&] { save_out_copy("c:\\u\\sub", address); });
  }
  EXPECT_EQ(read("u/OUT/sun.001"), "From joe\r\n\r\nmail\r\n");
  EXPECT_TRUE(exists("u/OUT/sun.002"));
  EXPECT_TRUE(exists("u/OUT/billy.001"));
  EXPECT_TRUE(exists("u/OUT/noname.001"));
  // The news directory is current again.
  EXPECT_EQ(tptest::DosHostTree::cwd(), t.host("news"));
  // A copy whose write error shows only when it is closed is undone, and
  // no other number is tried.
  dos::fault::fail_closes(1, "\\OUT\\");
  auto failed = run_with_keys(" ", [] { save_out_copy("c:\\u\\sub", "x@closing.net"); });
  dos::fault::clear();
  ASSERT_FALSE(failed.empty());
  EXPECT_TRUE(failed[0].contains("!!! DEST. WRITE ERROR (c:\\u\\OUT\\closing.001) !!!"))
      << failed[0].dump();
  EXPECT_FALSE(exists("u/OUT/closing.001"));
  EXPECT_FALSE(exists("u/OUT/closing.002"));
  // 998 names taken: the last one is still free.
  for (int n = 1; n <= 998; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "u/OUT/full.%03d", n);
    t.file(name, "");
  }
  auto shots = run_with_keys("", [] { save_out_copy("c:\\u\\sub", "x@full.net"); });
  // Number 999 is still an ordinary name, so it is used without a box.
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(read("u/OUT/full.999"), "From joe\r\n\r\nmail\r\n");
  // All 999 names taken: a box, no copy.
  shots = run_with_keys(" ", [] { save_out_copy("c:\\u\\sub", "x@full.net"); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! ALL 999 COPY NAMES TAKEN IN OUT, NO COPY KEPT !!!"));
  // A fourth digit would not fit the three characters of a DOS extension.
  EXPECT_FALSE(exists("u/OUT/full.1000"));
}

TEST_F(MailPartsTest, AddressTooLongBox) {
  auto shots = run_with_keys(" ", [] { show_address_too_long(); });
  ASSERT_EQ(shots.size(), 1u);
  const tptest::ScreenShot& s = shots[0];
  EXPECT_EQ(s.text(11, 21, 1), "╔");
  // The frame runs from column 21 to 59, which leaves columns 22 to 58 for the 37 characters of
  // text.
  EXPECT_EQ(s.text(14, 59, 1), "╝");
  EXPECT_EQ(s.text(12, 22, 37), "!!! DEST. ADR. TO LONG CAN'T MAIL !!!");
  EXPECT_EQ(s.text(13, 22, 37), "!!!   PRESS ANY KEY TO CONTINUE   !!!");
  EXPECT_EQ(s.attr(12, 22), 0x70);
  EXPECT_EQ(s.attr(11, 21), 0x70);
}

TEST_F(MailPartsTest, MailRightsAndAddressChecks) {
  struct Case {
    int16_t mailLevel, netmailLevel;
    std::string address;
    int allowed;
    const char* message;
  };
  // The caller's level is 20 throughout. An @ or a ! makes an address a network one, which needs
  // netmailLevel as well. A level equal to the one required is enough.
  const Case cases[] = {
      {30, 0, "", -1, "SORRY YOU CAN'T MAIL. YOU HAVE NOT THE RIGHT LEVEL"},
      {0, 50, "billy", 1, nullptr},
      {0, 50, "ann@far", -1, "SORRY YOU CAN'T MAIL TO THE NETWORK. YOU HAVE NOT THE RIGHT LEVEL"},
      {0, 50, "host!ann", -1, "SORRY YOU CAN'T MAIL TO THE NETWORK. YOU HAVE NOT THE RIGHT LEVEL"},
      {20, 20, "ann@far", 1, nullptr},
  };
  reader().user.accessLevel = 20;
  for (const Case& c : cases) {
    reader().site.mailLevel = c.mailLevel;
    reader().site.netmailLevel = c.netmailLevel;
    // 0 is neither of the two answers, so a check that did not run cannot pass.
    int got = 0;
    auto shots = run_with_keys(c.message ? " " : "", [&] { got = may_mail(c.address); });
    EXPECT_EQ(got, c.allowed) << c.address;
    if (c.message) {
      ASSERT_FALSE(shots.empty());
      EXPECT_TRUE(shots[0].contains(c.message));
    }
  }
  // A - is refused where it begins a word, after a blank or a tab as well, since RMAIL could take
  // that word for an option; inside billy-bob it is harmless. An address of blanks counts as none.
  const std::pair<std::string, int> addresses[] = {
      {"ann@far", 1},  {"a|b", -1},     {"<a@b>", -1},    {"a>b", -1}, {"-f x", -1},
      {"ann -oQ", -1}, {"ann\t-x", -1}, {"billy-bob", 1}, {"   ", -1}};
  for (const auto& entry : addresses) {
    int got = 0;
    run_with_keys(entry.second == 1 ? "" : " ", [&] { got = check_mail_address(entry.first); });
    EXPECT_EQ(got, entry.second) << entry.first;
  }
}

}  // namespace

namespace {

class ModeratorMailTest : public postingtest::PostingTest {};

// A full disk while the mail to the moderator is built leaves the body as
// the one copy of the caller's text; a command too long keeps the mail.
TEST_F(ModeratorMailTest, WhatCannotGoOutIsLeftToKeep) {
  t.file("u/body", std::string(2000, 'x') + "\r\n");
  // Set after the body is written, so that the 2002 bytes of the body fail part way into the
  // submission.
  dos::fault::disk_full_after(1000);
  int result = 0;
  auto shots = run_with_keys(" ", [&] {
    result = mail_to_moderator("c:\\u\\body", "c:\\u\\sub", "joe", "s", "mod@example.org");
  });
  dos::fault::clear();
  EXPECT_EQ(result, kModeratorKeepBody);
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! DEST. WRITE ERROR (c:\\u\\sub) !!!")) << shots[0].dump();
  EXPECT_EQ(read("u/body"), std::string(2000, 'x') + "\r\n");
  // The unfinished submission is removed, so it cannot be mistaken for a mail worth keeping.
  EXPECT_FALSE(exists("u/sub"));

  shots = run_with_keys(" ", [&] {
    // The address alone has 120 + 12 = 132 characters, more than the 128 allowed for the whole
    // command.
    result = mail_to_moderator("c:\\u\\body", "c:\\u\\sub", "joe", "s",
                               std::string(120, 'm') + "@example.org");
  });
  EXPECT_EQ(result, kModeratorKeepSubmission);
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! DEST. ADR. TO LONG CAN'T MAIL !!!"));
  // The length is found too great when the mail is already built, so the submission holds the
  // header and the full text and is the file to keep.
  EXPECT_NE(read("u/sub").find(std::string(2000, 'x') + "\r\n"), std::string::npos);
}

}  // namespace
