// The news and mail header layouts, the extra-header questions and the
// Distribution rule, against exact expected files.
#include "posting/outgoing_header.h"

#include <gtest/gtest.h>

#include "platform/kit/key_source.h"
#include "posting/outgoing_stamp.h"
#include "posting_fixture.h"

namespace {

using postingtest::crlf;
using postingtest::run_with_keys;

// The news() helper runs one complete header write, and stamped_head() builds the expected start
// from the stamp that this write left behind. The order matters: stamped_head() called before
// news() would give the Message-ID and Date of an earlier header.
class OutgoingHeaderTest : public postingtest::PostingTest {
 protected:
  // Writes a news header for body "Hello\n" and gives back the submission
  // (LF line ends), or "<none>" when no file is left.
  std::string news(const GroupHeaderFields& group, const std::string& keys, int expectResult,
                   std::string* lastPrompt = nullptr, const std::string& references = "") {
    // Both files are made anew on each call, because an abandoned header deletes them and a
    // written one fills the submission.
    t.file("u/body", "Hello\r\n");
    t.file("u/sub", "");
    int result = 99;
    auto shots = run_with_keys(keys, [&] {
      // The 3 is the line count handed in by the caller. It appears unchanged as "Lines: 3"
      // although the body has one line, so the header writer does not count for itself.
      result = write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", "A test", "alt.test",
                                 references, 3, group);
    });
    // The last screen shows the last question, whose label takes 14 columns from column 2 of row
    // 11. If nothing waited for a key there are no screens, and an empty prompt means that no
    // question was asked.
    if (lastPrompt)
      *lastPrompt = shots.empty() ? "" : shots.back().text(11, 2, 14);
    EXPECT_EQ(result, expectResult);
    if (!exists("u/sub"))
      return "<none>";
    std::string text = read("u/sub");
    std::string lf;
    for (char c : text) {
      if (c != '\r')
        lf += c;
    }
    return lf;
  }
  std::string stamped_head(const std::string& references = "") const {
    // The stamp is shared by the whole program and holds the values of the latest header.
    const OutgoingStamp& s = outgoing_stamp();
    return "Path: testnode!joe\nFrom joe\nFrom: joe@testnode (Joe Bloggs)\nSubject: A test\n"
           "Newsgroups: alt.test\nMessage-ID: " +
           s.messageId + "\n" + (references.empty() ? "" : "References: " + references + "\n") +
           "Date: " + s.dateText + "\nOrganization: Test Site\nLines: 3\n";
  }
};

TEST_F(OutgoingHeaderTest, NewsHeaderLineByLine) {
  GroupHeaderFields group;
  // The trailing blanks are deliberate: the group's value must reach the Distribution line
  // untrimmed.
  group.dist = "world   ";
  std::string prompt = "-";
  std::string got = news(group, "", kHeaderWritten, &prompt, "<a@b> <c@d>");
  EXPECT_EQ(prompt, "");
  EXPECT_EQ(got, stamped_head("<a@b> <c@d>") + "Distribution: world   \n\nHello\n");
  // On disk the header's lines end in CR LF, the body is copied as it was.
  std::string disk = read("u/sub");
  // "Path: testnode!joe" is 18 characters, and with CR LF it makes 20. The 19 at the end are 8 for
  // "world" and its blanks, 4 for two line ends, and 7 for the body.
  EXPECT_EQ(disk.substr(0, 20), "Path: testnode!joe\r\n");
  EXPECT_EQ(disk.substr(disk.size() - 19), "world   \r\n\r\nHello\r\n");
}

TEST_F(OutgoingHeaderTest, ExtraHeaderRules) {
  struct Case {
    const char* name;
    std::vector<std::string> ask;
    std::string keys;
    std::string lastPrompt;  // of the last question asked
    std::string tail;        // what follows the Lines line
  };
  // Questions are asked in field order up to the first field that is empty or blank, so "Summary"
  // after a gap is never reached. An unasked Distribution is written from the group's value. When
  // asked, it starts with that value and its line is written even if the answer is empty, whereas
  // an empty Keywords or Summary writes no line.
  const Case cases[] = {
      {"keywords, gap, summary: only keywords is asked",
       {"Keywords", "", "Summary"},
       "tide pool<Enter>",
       "Keywords:     ",
       "Keywords: tide pool\nDistribution: local\n\n"},
      {"distribution prefilled and kept",
       {"Distribution"},
       "<Enter>",
       "Distribution: ",
       "Distribution: local\n\n"},
      {"distribution cleared",
       {"Distribution"},
       "<Ctrl-Y><Enter>",
       "Distribution: ",
       "Distribution: \n\n"},
      {"distribution replaced, asked after keywords",
       {"Keywords", "Distribution"},
       "x<Enter><Ctrl-Y>de<Enter>",
       "Distribution: ",
       "Keywords: x\nDistribution: de\n\n"},
      {"an empty answer writes no line",
       {"Keywords", "Summary"},
       "<Enter>short<Enter>",
       "Summary:      ",
       "Summary: short\nDistribution: local\n\n"},
      {"a field of blanks asks nothing", {"   ", "Keywords"}, "", "", "Distribution: local\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupHeaderFields group;
    group.dist = "local";
    // Fields beyond the row's list keep their default, which ends the questions.
    for (std::size_t i = 0; i < c.ask.size(); ++i) group.ask[i] = c.ask[i];
    std::string prompt;
    std::string got = news(group, c.keys, kHeaderWritten, &prompt);
    EXPECT_EQ(prompt, c.lastPrompt);
    // This relies on news() having run just above, since stamped_head() reads the stamp made
    // there.
    EXPECT_EQ(got, stamped_head() + c.tail + "Hello\n");
  }
}

TEST_F(OutgoingHeaderTest, QuestionWindowAndPrefill) {
  GroupHeaderFields group;
  group.dist = "local";
  group.ask[0] = "Distribution";
  t.file("u/body", "x\r\n");
  // Enter answers the question and the "x" feeds the get_key() call after it. That extra wait is
  // what yields a second screen, taken once the header is finished.
  auto shots = run_with_keys("<Enter>x", [&] {
    write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", "s", "g", "", 1, group);
    kit::get_key();
  });
  ASSERT_EQ(shots.size(), 2u);
  const tptest::ScreenShot& s = shots[0];
  EXPECT_EQ(s.text(10, 0, 1), "╔");
  EXPECT_EQ(s.text(14, 79, 1), "╝");
  EXPECT_EQ(s.text(11, 2, 14), "Distribution: ");
  EXPECT_EQ(s.text(12, 2, 8), "local   ");
  // The box stays on the screen after the answer.
  EXPECT_EQ(shots[1].text(11, 2, 14), "Distribution: ");
}

TEST_F(OutgoingHeaderTest, LeavingAQuestionDeletesBothFiles) {
  for (const char* keys : {"<Esc>", "<Ctrl-W>", "<PgDn>"}) {
    GroupHeaderFields group;
    group.ask[0] = "Keywords";
    // Leaving a question removes the user's text along with the submission, unlike a failed write,
    // which keeps the body.
    EXPECT_EQ(news(group, keys, kHeaderAbandoned), "<none>") << keys;
    EXPECT_FALSE(exists("u/body")) << keys;
  }
}

TEST_F(OutgoingHeaderTest, ControlCharactersNeverSplitAHeader) {
  GroupHeaderFields group;
  group.dist = "lo\ncal";
  t.file("u/body", "b\r\n");
  run_with_keys("", [&] {
    write_mail_header("c:\\u\\body", "c:\\u\\sub", "joe", "ann@x\r\nBcc: all", "hi\tthere\x7f");
  });
  std::string got = read("u/sub");
  // Each control character becomes one blank, so CR LF turns into two and the "Bcc" text stays
  // inside the To line. In the subject, the tab and the \x7f each give one blank, the latter at
  // the end of the line.
  EXPECT_NE(got.find("To: ann@x  Bcc: all\r\n"), std::string::npos);
  EXPECT_NE(got.find("Subject: hi there \r\n"), std::string::npos);
  EXPECT_EQ(got.find("\r\nBcc"), std::string::npos);
  // The stamp is read after the header is made.
  std::string got2 = news(group, "", kHeaderWritten);
  // The position found must equal the length of the expected head, which proves that Distribution
  // follows the Lines line directly.
  EXPECT_EQ(got2.find("Distribution: lo cal\n\n"), stamped_head().size());
}

TEST_F(OutgoingHeaderTest, MailHeaderLineByLine) {
  // The two Ctrl-Z characters must not reach the submission, whose expected text ends after "Hi"
  // and its line end.
  t.file("u/body", "Hi\r\n\x1a\x1a");
  int result = 99;
  run_with_keys("", [&] {
    result = write_mail_header("c:\\u\\body", "c:\\u\\sub", "joe", "ann@far.away", "Re: it");
  });
  EXPECT_EQ(result, kHeaderWritten);
  const OutgoingStamp& s = outgoing_stamp();
  // Mail has To and Comments lines but no Path, Newsgroups, Lines or Distribution.
  EXPECT_EQ(read("u/sub"),
            crlf("From joe\nTo: ann@far.away\nFrom: joe@testnode (Joe Bloggs)\n"
                 "Subject: Re: it\nComments: No comment..\nMessage-ID: " +
                 s.messageId + "\nDate: " + s.dateText + "\nOrganization: Test Site\n\nHi\n"));
  // The body is only read.
  EXPECT_EQ(read("u/body"), "Hi\r\n\x1a\x1a");
}

// A login is taken as it is where an address or a Path entry allows it;
// otherwise its other characters become "_" there. The envelope line keeps it.
TEST_F(OutgoingHeaderTest, LoginInFromAndPathStaysValid) {
  struct Case {
    const char* login;
    const char* path;  // the Path line's last entry
    const char* from;  // the From line's address part
  };
  const Case cases[] = {
      {"joe", "joe", "joe"},          {"jo-e_x", "jo-e_x", "jo-e_x"}, {"jo.e", "jo_e", "jo.e"},
      {"o'neil", "o_neil", "o'neil"}, {"jo@e", "jo_e", "jo_e"},       {"jo>e", "jo_e", "jo_e"},
      {"jo(e", "jo_e", "jo_e"},       {"jo e", "jo_e", "jo_e"},       {".joe.", "_joe_", "_joe_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.login);
    t.file("u/body", "b\r\n");
    run_with_keys(
        "", [&] { write_news_header("c:\\u\\body", "c:\\u\\sub", c.login, "s", "g", "", 1, {}); });
    std::string got = read("u/sub");
    std::string want = std::string("Path: testnode!") + c.path + "\r\nFrom " + c.login +
                       "\r\nFrom: " + c.from + "@testnode (Joe Bloggs)\r\n";
    EXPECT_EQ(got.substr(0, want.size()), want);
  }
  t.file("u/body", "b\r\n");
  run_with_keys("", [&] { write_mail_header("c:\\u\\body", "c:\\u\\sub", "jo@e", "ann", "s"); });
  EXPECT_EQ(read("u/sub").substr(0, 44), "From jo@e\r\nTo: ann\r\nFrom: jo_e@testnode (Joe");
}

// A header line lost to one failed write, or a body whose copy fails only
// when it is closed: no submission is left to hand over, and the body stays.
TEST_F(OutgoingHeaderTest, ALostWriteOrAFailedCloseLeavesNoSubmission) {
  struct Case {
    const char* what;
    bool news;
    void (*fault)();
    const char* message;
  } const cases[] = {
      {"a news header write", true, [] { dos::fault::fail_writes(1); },
       "!!! CAN'T WRITE NEWSHEADER !!!"},
      {"a mail header write", false, [] { dos::fault::fail_writes(1); },
       "!!! CAN'T WRITE MAILHEADER !!!"},
      // The submission closes after its header, after the copy's Ctrl-Z
      // check, then after the body.
      {"the news body's close", true, [] { dos::fault::fail_closes(1, "sub", 2); },
       "!!! DEST. WRITE ERROR (c:\\u\\sub) !!!"},
      {"the mail body's close", false, [] { dos::fault::fail_closes(1, "sub", 2); },
       "!!! DEST. WRITE ERROR (c:\\u\\sub) !!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.file("u/body", "the caller's text\r\n");
    t.file("u/sub", "");
    c.fault();
    int result = 99;
    auto shots = run_with_keys(" ", [&] {
      result = c.news ? write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", "s", "g", "", 1, {})
                      : write_mail_header("c:\\u\\body", "c:\\u\\sub", "joe", "a@b", "s");
    });
    dos::fault::clear();
    EXPECT_EQ(result, kHeaderFailed);
    ASSERT_FALSE(shots.empty());
    EXPECT_TRUE(shots[0].contains(c.message)) << shots[0].dump();
    EXPECT_FALSE(exists("u/sub"));
    EXPECT_EQ(read("u/body"), "the caller's text\r\n");
  }
}

TEST_F(OutgoingHeaderTest, FailuresLeaveNoSubmission) {
  t.file("u/body", "b\r\n");
  // The submission cannot be created.
  dos::fault::fail_opens(1, "sub");
  auto shots = run_with_keys(" ", [&] {
    EXPECT_EQ(write_mail_header("c:\\u\\body", "c:\\u\\sub", "joe", "a", "s"), kHeaderFailed);
  });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T WRITE MAILHEADER !!!"));
  EXPECT_FALSE(exists("u/sub"));
  // After this failure the body is still there, so the text can be used again.
  EXPECT_TRUE(exists("u/body"));
  // The disk fills up in the middle of the body.
  t.file("u/body", std::string(5000, 'b'));
  // The header fits within 1000 but the 5000-character body does not, so the error strikes while
  // the body is copied. The part already written has to be removed again.
  dos::fault::disk_full_after(1000);
  shots = run_with_keys(" ", [&] {
    // The empty group fields ask no questions, so the single key is left for the error box.
    EXPECT_EQ(write_news_header("c:\\u\\body", "c:\\u\\sub", "joe", "s", "g", "", 1, {}),
              kHeaderFailed);
  });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! DEST. WRITE ERROR (c:\\u\\sub) !!!"));
  EXPECT_FALSE(exists("u/sub"));
}

}  // namespace
