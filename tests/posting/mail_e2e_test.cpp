// Key S of the article list end to end: the reader runs headless with a fake
// editor and a fake RMAIL that record their arguments, directory and input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_program.h"
#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

using tptest::crlf;

// One group alt.test with one article; the editor is c:\bin\edit, RMAIL is
// found on PATH in fakebin.
struct MailSite : tptest::FixtureSite {
  // Sets up the defaults; a test may change articleText or args before it calls mail(), which
  // writes the article and starts the reader.
  explicit MailSite(const std::string& tag) : FixtureSite(tag) {
    add_group("alt.test", 1);
    // The closing Ctrl-Z must end the quotation without showing up in it, and must still be in the
    // article after the run.
    articleText = crlf(
                      "Path: a!b\nFrom: Ann Author <ann@far.example>\nSubject: Tide tables\n\n"
                      "body line\n") +
                  "\x1a";
    joinText = "alt.test 0\n";
    // These two levels decide the refusals: access 5 is below both, 20 may mail locally but not to
    // the network, and 100 may do both.
    staticText += "mail_ok: 10\nnetmail_ok: 50\n";
    fs::create_directories(host("bin"));
    fs::create_directories(host("fakebin"));
    // Arguments are logged one to a line. Inside the substitution $$ is still the script's own
    // process, so readlink names where the editor's output goes and not the pipe of the
    // substitution. The file is copied to edit.in before EDIT_MODE changes it, so edit.in holds
    // what the reader handed over.
    script("bin/edit", "printf '%s\\n' \"$@\" > " + q("edit.args") + "\npwd > " + q("edit.cwd") +
                           "\nout=$(readlink /proc/$$/fd/1); echo \"$out\" > " + q("edit.out") +
                           "\ncp \"$1\" " + q("edit.in") +
                           " 2>/dev/null\n"
                           "case \"$EDIT_MODE\" in\n"
                           "  delete) rm -f \"$1\" ;;\n"
                           "  empty) : > \"$1\" ;;\n"
                           "  *) printf 'My answer\\r\\n' >> \"$1\" ;;\n"
                           "esac\n");
    // The input is taken to its end with cat, so rmail.in is the complete mail as it would be
    // sent.
    script("fakebin/RMAIL", "printf '%s\\n' \"$@\" > " + q("rmail.args") + "\npwd > " +
                                q("rmail.cwd") +
                                "\nout=$(readlink /proc/$$/fd/1); echo \"$out\" > " +
                                q("rmail.out") + "\ncat > " + q("rmail.in") + "\n");
  }
  std::string q(const std::string& rel) const { return "'" + host(rel) + "'"; }
  void script(const std::string& rel, const std::string& body) {
    tptest::write_script(host(rel), body);
  }
  // The article is read-only while the reader runs, so a step that needs to write to it shows up,
  // and is made writable again afterwards. Without an editMode the variable is not set here and
  // the editor script falls to its last branch, which adds "My answer".
  tptest::RunResult mail(const std::string& keys, const std::string& editMode = "") {
    add_article("alt/test", 1, articleText);
    ::chmod(host("news/alt/test/1").c_str(), 0444);
    // A host whose clock is UTC.
    std::map<std::string, std::string> env{{"PATH", host("fakebin") + ":/usr/bin:/bin"},
                                           {"TZ", "UTC0"}};
    if (!editMode.empty())
      env["EDIT_MODE"] = editMode;
    auto r = run(keys, env);
    ::chmod(host("news/alt/test/1").c_str(), 0644);
    return r;
  }
  // Each script writes its .args file first, so the file's presence proves that the script was
  // started.
  bool ran(const std::string& what) const { return fs::exists(host(what + ".args")); }
  std::string got(const std::string& rel) const { return tptest::read_file(host(rel)); }
  // The caller's temporary files left behind.
  int temp_files() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(user_dir())) {
      // A prefix test: rfind with position 0 can match at the start alone. An editor's file named
      // after a temporary one would be counted too.
      if (e.path().filename().string().rfind("TMP", 0) == 0)
        ++n;
    }
    return n;
  }
  bool any_message(const tptest::RunResult& r) const { return r.find("!!!") != nullptr; }
  std::string articleText;
};

// The mail as RMAIL got it, split at the end of its header; the stamp's
// lines are checked for their form.
void expect_mail(const std::string& mail, const std::string& to, const std::string& subject,
                 const std::string& body) {
  // The first empty line ends the header; the body begins 4 bytes further on.
  std::size_t end = mail.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos) << mail;
  std::vector<std::string> lines;
  // The last header line ends at end, so the step past its CR LF gives end + 2 and the loop stops
  // before it would add the empty line.
  for (std::size_t at = 0; at < end + 2;) {
    std::size_t next = mail.find("\r\n", at);
    lines.push_back(mail.substr(at, next - at));
    at = next + 2;
  }
  // Must come before lines[5] and lines[6] are used. A failed ASSERT leaves this helper only; the
  // calling test goes on.
  ASSERT_EQ(lines.size(), 8u) << mail;
  std::string id = lines[5], date = lines[6];
  // The two stamped lines change from run to run, so they are blanked for the comparison and
  // checked by their form below.
  lines[5] = lines[6] = "";
  const std::vector<std::string> expected{"From guest",
                                          "To: " + to,
                                          "From: guest@testnode (John Smith)",
                                          "Subject: " + subject,
                                          "Comments: No comment..",
                                          "",
                                          "",
                                          "Organization: Test Site"};
  EXPECT_EQ(lines, expected);
  // "<guest018131260601120000.4711@testnode>": the stamp's 18 digits, a
  // dot and the process number.
  EXPECT_EQ(id.rfind("Message-ID: <guest0", 0), 0u) << id;
  EXPECT_EQ(id.substr(id.size() - 10), "@testnode>") << id;
  // "Message-ID: <guest0" is 19 characters long with the stamp's first digit at 18, so 18 digits
  // fill 18 to 35 and the first other character stands at 36.
  EXPECT_EQ(id.find_first_not_of("0123456789", 19), 36u) << id;
  EXPECT_EQ(id[36], '.') << id;
  // "@testnode>" takes the last 10 characters, so this asks for at least one digit between the dot
  // and the @, and the next check for nothing but digits there.
  EXPECT_LT(37u, id.size() - 10) << id;
  EXPECT_EQ(id.find_first_not_of("0123456789", 37), id.size() - 10) << id;
  // "Wed, 23 Dec 2026 19:03:00 +0000": the year has four digits, and the
  // host's offset stands in for static's MEZ.
  ASSERT_EQ(date.size(), 37u) << date;
  // Picks out the fixed characters: "Date: " at 0, the comma and blank at 9 after the weekday, and
  // the blank at 13 after a two-digit day.
  EXPECT_EQ(date.substr(0, 6) + date.substr(9, 2) + date.substr(13, 1), "Date: ,  ") << date;
  // The year starts at 18 and the blank after it stands at 22, which leaves room for exactly four
  // digits.
  EXPECT_EQ(date.substr(18, 2) + date.substr(22, 1), "20 ") << date;
  EXPECT_EQ(date.substr(31), " +0000") << date;
  EXPECT_EQ(mail.substr(end + 4), body);
}

// The author line, a lone > for the gap after the header, the quoted body, then one empty line
// before the answer.
const char* const kQuote = "Ann Author <ann@far.example> writes:\r\n>\r\n> body line\r\n\r\n";

TEST(MailArticle, ToTheAuthorWithSignatureAndCopy) {
  MailSite site("mail_author");
  site.write();
  tptest::write_file(site.user_dir() + "/mailsig", "-- \r\nguest\r\n");
  fs::create_directories(site.user_dir() + "/OUT");
  // Enter opens the article list, S starts a mail, Y chooses the author, two Enters accept the
  // address and the subject as offered, Y sends and Q leaves.
  auto r = site.mail("<Enter>SY<Enter><Enter>YQ");
  ASSERT_EQ(r.status, 0) << r.err;
  // The dialog offered the author's address and the article's subject.
  const tptest::ScreenShot* dialog = r.find("Please enter dest. adresse: ");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text(9, 0, 1), "╔");
  EXPECT_EQ(dialog->text(10, 2, 28), "Please enter dest. adresse: ");
  EXPECT_EQ(dialog->text(11, 2, 16), "ann@far.example ");
  EXPECT_EQ(dialog->text(13, 2, 22), "Please enter subject: ");
  EXPECT_EQ(dialog->text(14, 2, 13), "Tide tables  ");
  // The editor got the quoted article in the caller's directory.
  EXPECT_EQ(site.got("edit.in"), kQuote);
  EXPECT_NE(site.got("edit.args").find(site.user_dir() + "/TMP"), std::string::npos);
  // The editor runs in the group's directory, not in the caller's, so it has to be given the full
  // path of the body.
  EXPECT_EQ(site.got("edit.cwd"), site.host("news/alt/test") + "\n");
  EXPECT_EQ(site.got("rmail.args"), "-uguest\nann@far.example\n");
  // The editor keeps the reader's output although its command sends it to
  // NUL; RMAIL's goes there.
  EXPECT_NE(site.got("edit.out"), "/dev/null\n");
  EXPECT_EQ(site.got("rmail.out"), "/dev/null\n");
  // The signature follows the answer after an empty line.
  expect_mail(site.got("rmail.in"), "ann@far.example", "Tide tables",
              std::string(kQuote) + "My answer\r\n\r\n-- \r\nguest\r\n");
  // The copy is named after the first part of the host, far, and is the same as the mail byte for
  // byte. It is made because the OUT directory was created above.
  EXPECT_EQ(site.got("waffle/user/guest/OUT/far.001"), site.got("rmail.in"));
  EXPECT_EQ(site.temp_files(), 0);
  // The read-only article is untouched, its Ctrl-Z included, and no box
  // complained.
  EXPECT_EQ(site.got("news/alt/test/1"), site.articleText);
  EXPECT_FALSE(site.any_message(r));
}

TEST(MailArticle, NotToTheAuthor) {
  MailSite site("mail_other");
  // N leaves the address field empty for typing, while the subject is still taken from the
  // article.
  auto r = site.mail("<Enter>SNbilly<Enter><Enter>YQ");
  ASSERT_EQ(r.status, 0) << r.err;
  const tptest::ScreenShot* dialog = r.find("Please enter dest. adresse: ");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text(11, 2, 20), std::string(20, ' '));
  EXPECT_EQ(site.got("rmail.args"), "-uguest\nbilly\n");
  // With no mailsig file, the answer is followed by the empty line alone.
  expect_mail(site.got("rmail.in"), "billy", "Tide tables",
              std::string(kQuote) + "My answer\r\n\r\n");
  EXPECT_EQ(site.temp_files(), 0);
}

TEST(MailArticle, RefusalsAndEndsWithoutAHandOver) {
  struct Case {
    const char* name;
    std::string keys;
    int access;
    const char* shown;  // nullptr: no box
    bool editorRan;
  };
  // Where a box is expected, the keys hold a blank before Q to close it. Without that blank the
  // box would take the Q and the reader would not get its key to leave.
  const Case cases[] = {
      {"level below mailLevel: before any dialog", "<Enter>S Q", 5,
       "SORRY YOU CAN'T MAIL. YOU HAVE NOT THE RIGHT LEVEL", false},
      {"network address below netmailLevel: after the dialog", "<Enter>SY<Enter><Enter> Q", 20,
       "SORRY YOU CAN'T MAIL TO THE NETWORK. YOU HAVE NOT THE RIGHT LEVEL", false},
      {"a local address needs only mailLevel", "<Enter>SNbilly<Enter><Enter>NQ", 20, nullptr, true},
      {"an address with a pipe", "<Enter>SNa|b<Enter><Enter> Q", 100,
       "!!! ADDRESS WITH < > OR | CAN'T BE USED !!!", false},
      {"a second word that begins with -", "<Enter>SNann -oi<Enter><Enter> Q", 100,
       "!!! ADDRESS WITH A WORD BEGINNING WITH - CAN'T BE USED !!!", false},
      {"a DOS path", "<Enter>SNc:\\tidepool.cfg<Enter><Enter> Q", 100,
       "!!! ADDRESS WITH \\ OR A DRIVE (X:) CAN'T BE USED !!!", false},
      {"a path up with backslashes", "<Enter>SNfoo\\..\\..\\etc\\passwd<Enter><Enter> Q", 100,
       "!!! ADDRESS WITH \\ OR A DRIVE (X:) CAN'T BE USED !!!", false},
      {"a second word with a drive", "<Enter>SNann c:x<Enter><Enter> Q", 100,
       "!!! ADDRESS WITH \\ OR A DRIVE (X:) CAN'T BE USED !!!", false},
      {"no address at all", "<Enter>SN<Enter><Enter> Q", 100,
       "!!! NO DESTINATION ADDRESS GIVEN !!!", false},
      {"Esc in the dialog", "<Enter>SY<Esc>Q", 100, nullptr, false},
      {"send question answered N", "<Enter>SY<Enter><Enter>NQ", 100, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailSite site("mail_refused");
    // The fourth argument is the caller's access level.
    site.args[3] = std::to_string(c.access);
    auto r = site.mail(c.keys);
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.shown) {
      EXPECT_NE(r.find(c.shown), nullptr);
    } else {
      EXPECT_FALSE(site.any_message(r));
    }
    // This extra check hangs on the wording of the case's name; a renamed case would silently lose
    // it.
    if (std::string(c.name).find("before any dialog") != std::string::npos) {
      EXPECT_EQ(r.find("Do you want to mail to the author"), nullptr);
    }
    EXPECT_EQ(site.ran("edit"), c.editorRan);
    EXPECT_FALSE(site.ran("rmail"));
    EXPECT_EQ(site.temp_files(), 0);
    EXPECT_EQ(site.got("news/alt/test/1"), site.articleText);
  }
}

TEST(MailArticle, EditorThatDeletesOrEmptiesTheBody) {
  for (const char* mode : {"delete", "empty"}) {
    MailSite site(std::string("mail_") + mode);
    auto r = site.mail("<Enter>SNbilly<Enter><Enter>YQ", mode);
    ASSERT_EQ(r.status, 0) << r.err;
    // The quotation is lost with the file, yet the mail still goes out, its body a single empty
    // line. A missing body is treated like an empty one.
    expect_mail(site.got("rmail.in"), "billy", "Tide tables", "\r\n");
    EXPECT_EQ(site.temp_files(), 0);
  }
}

TEST(MailArticle, RmailThatCannotStartIsNamedAndTheTextKept) {
  MailSite site("mail_nostart");
  // Its interpreter is missing: RMAIL cannot be started at all.
  tptest::write_file(site.host("fakebin/RMAIL"), "#!/nonexistent/sh\n");
  fs::create_directories(site.user_dir() + "/OUT");
  auto r = site.mail("<Enter>SNbilly<Enter><Enter>Y Q");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.find("!!! CAN'T START RMAIL !!!"), nullptr);
  // OUT is there, so a copy could have been made; none is kept of a mail that was not handed over.
  EXPECT_TRUE(fs::is_empty(site.user_dir() + "/OUT"));
  EXPECT_EQ(site.temp_files(), 0);
  // The mail as it would have gone, its To: line naming the destination.
  expect_mail(site.got("waffle/user/guest/UNSENT.001"), "billy", "Tide tables",
              std::string(kQuote) + "My answer\r\n\r\n");
}

// The author's address as an article gives it: it ends at the first control
// byte as at a blank, so no CR or NUL adds a recipient; a DOS path is no
// address and never reaches RMAIL.
TEST(MailArticle, HostileAuthorAddresses) {
  struct Case {
    std::string header;
    const char* rmailArgs;  // nullptr: refused, RMAIL not run
  } cases[] = {
      {"From: joe@x.org\rbcc@evil.example", "-uguest\njoe@x.org\n"},
      {std::string("From: joe@x.org\0bcc@evil.example", 33), "-uguest\njoe@x.org\n"},
      {"From: Joe <joe@x.org\x1b bcc@evil.example>", "-uguest\njoe@x.org\n"},
      {"From: ann@far\nReply-To: joe@x.org\rbcc@evil.example", "-uguest\njoe@x.org\n"},
      {"From: c:\\tidepool.cfg", nullptr},
      {"From: foo\\..\\..\\etc\\passwd", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    MailSite site("mail_hostile");
    // Built without crlf(), so the bare CR inside a header line reaches the reader as it stands.
    site.articleText = "Path: a!b\r\n" + c.header + "\r\nSubject: Hi\r\n\r\nbody\r\n";
    // One key string serves both outcomes: Y answers the send question, or closes the box when the
    // address is refused.
    auto r = site.mail("<Enter>SY<Enter><Enter>Y Q");
    ASSERT_EQ(r.status, 0) << r.err;
    if (!c.rmailArgs) {
      EXPECT_NE(r.find("!!! ADDRESS WITH \\ OR A DRIVE (X:) CAN'T BE USED !!!"), nullptr)
          << r.last().dump();
      EXPECT_FALSE(site.ran("rmail"));
      continue;
    }
    // Each argument has its own line in the log, so a second recipient would show as a third line.
    EXPECT_EQ(site.got("rmail.args"), c.rmailArgs);
    EXPECT_NE(site.got("rmail.in").find("\r\nTo: joe@x.org\r\n"), std::string::npos)
        << site.got("rmail.in");
  }
}

TEST(MailArticle, AnArticleWithoutHeaderLines) {
  MailSite site("mail_bare");
  site.articleText = "no header at all\nand no empty line\n";
  auto r = site.mail("<Enter>SY<Enter><Enter>YQ");
  ASSERT_EQ(r.status, 0) << r.err;
  // Nothing to answer to: the address stays empty.
  EXPECT_NE(r.find("!!! NO DESTINATION ADDRESS GIVEN !!!"), nullptr);
  EXPECT_FALSE(site.ran("rmail"));
  const tptest::ScreenShot* dialog = r.find("Please enter subject: ");
  ASSERT_NE(dialog, nullptr);
  // A missing subject is replaced by this text, while a missing address is left empty and refused.
  EXPECT_EQ(dialog->text(14, 2, 18), "... no subject ...");
}

}  // namespace
