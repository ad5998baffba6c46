// The RNEWS and RMAIL adapters with small fakes of INN's rnews and
// grephistory and of sendmail that record their arguments and input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

// What the reader writes: DOS text, the envelope line second.
const std::string kSubmission =
    "Path: bbs!guest\r\nFrom guest\r\nFrom: guest@bbs (Guest User)\r\nSubject: Hello\r\n"
    "Newsgroups: tp.test\r\nMessage-ID: <guest1@bbs>\r\nDate: Wed, 23 Dec 2026 19:03:00 MEZ\r\n"
    "Lines: 1\r\nDistribution: \r\n\r\nFrom the body, kept\r\n";
// What rnews must receive for kSubmission: LF line ends and no envelope line. The body line that
// also begins with "From " has to survive, so only the header may be filtered.
const std::string kArticle =
    "Path: bbs!guest\nFrom: guest@bbs (Guest User)\nSubject: Hello\nNewsgroups: tp.test\n"
    "Message-ID: <guest1@bbs>\nDate: Wed, 23 Dec 2026 19:03:00 MEZ\nLines: 1\nDistribution: \n"
    "\nFrom the body, kept\n";
// Here the envelope line comes first, and the text ends with the DOS end-of-file byte 0x1a, which
// must not reach sendmail.
const std::string kMail =
    "From guest\r\nTo: joe@example.org\r\nFrom: guest@bbs (Guest User)\r\nSubject: Hi\r\n"
    "Comments: No comment..\r\n\r\nbody\r\n\x1a";

void write_script(const std::string& path, const std::string& body) {
  tptest::write_file(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

// A scratch INN installation made of shell fakes, plus the settings file that points the adapters
// to them. Each fake writes its arguments and input under root, where the tests read them back
// with read() and has(); FAKE_RNEWS and FAKE_SENDMAIL, passed through run()'s env, choose a
// failure.
struct Bridge {
  std::string root;
  explicit Bridge(const std::string& tag) : root(tptest::make_scratch_dir(tag)) {
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/user");
    fs::create_directories(root + "/spool/tp/test");
    // High mark 7, low mark 1. A successful fake rnews raises the high mark to 8, which is how a
    // test can tell that the table was synced afterwards.
    tptest::write_file(root + "/active", "tp.test 0000000007 0000000001 y\n");
    // rnews: records, then acts as FAKE_RNEWS says.
    write_script(root + "/rnews",
                 "echo \"$@\" > '" + root + "/rnews.args'\ncat > '" + root + "/rnews.in'\n" +
                     "case \"$FAKE_RNEWS\" in\n"
                     "reject) echo 'stdin: rejected 437 No colon-space in \"From guest\" header "
                     "field [Path: bbs!guest...]' >&2 ;;\n"
                     "down) exit 9 ;;\n"
                     "*) echo 'tp.test 0000000008 0000000001 y' > '" +
                     root + "/active' ;;\nesac\nexit 0\n");
    // Matches the whole line as a fixed string, since the dots in a Message-ID would otherwise
    // match any character. Without a history file grep fails, which means the article is not
    // known.
    write_script(root + "/grephistory", "grep -qxF \"$1\" '" + root + "/history' 2>/dev/null\n");
    // Any non-empty FAKE_SENDMAIL makes it fail with 75, after the arguments and input are
    // recorded.
    write_script(root + "/sendmail", "echo \"$@\" > '" + root + "/sendmail.args'\ncat > '" + root +
                                         "/sendmail.in'\n" +
                                         "[ -z \"$FAKE_SENDMAIL\" ] || { echo 'no route' >&2; "
                                         "exit 75; }\n");
    // Holds a comment line and a trailing comment, so each run also checks that the settings
    // parser skips both.
    tptest::write_file(root + "/inn.conf",
                       "# the bridge's settings\nactive " + root + "/active\nspool " + root +
                           "/spool\ndos_spool N:  # as the reader sees it\ntables " + root +
                           "/bin\nrnews " + root + "/rnews\ngrephistory " + root +
                           "/grephistory\nsendmail " + root + "/sendmail\n");
  }
  // Runs a program with the submission as standard input from the caller's
  // directory; its standard error lands in err.
  int run(const std::string& program, const std::string& args, const std::string& input,
          const std::string& env = "") {
    // The input lies in user/ while the program runs in root. Nothing else handed to the adapter
    // names user/, so an UNSENT file appearing there shows that the directory was found through
    // standard input.
    tptest::write_file(root + "/user/TMP2.$$$", input);
    // The single quotes keep the shell from expanding $$ in the file name to its process number.
    std::string cmd = "cd '" + root + "' && env TIDEPOOL_INN_CONF='" + root + "/inn.conf' " + env +
                      " '" + program + "' " + args + " <'" + root + "/user/TMP2.$$$' 2>'" + root +
                      "/err'";
    int st = std::system(cmd.c_str());
    err = tptest::read_file(root + "/err");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  bool has(const std::string& rel) const { return fs::exists(root + "/" + rel); }
  std::string read(const std::string& rel) const { return tptest::read_file(root + "/" + rel); }
  std::string err;
};

TEST(InnRnewsAdapter, HandsTheArticleToRnewsWithoutTheEnvelopeLineAndSyncs) {
  Bridge b("inn_rnews_ok");
  ASSERT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 0) << b.err;
  EXPECT_EQ(b.err, "");
  EXPECT_EQ(b.read("rnews.args"), "-v -N\n");
  EXPECT_EQ(b.read("rnews.in"), kArticle);
  // The sync ran: the table holds the high mark that rnews left in active.
  dbase::Table table;
  ASSERT_EQ(table.open(b.root + "/bin/DIRSCAN"), 0);
  ASSERT_EQ(table.open_index(b.root + "/bin/GRP_NAME"), 0);
  // The blank ends the key after the group's name, as the table pads names with blanks.
  ASSERT_EQ(table.seek("tp.test "), 0);
  EXPECT_EQ(table.text(table.field("HIGH_NUM")), "         8");
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

TEST(InnRnewsAdapter, RefusalsAreToldAndNothingIsKept) {
  Bridge b("inn_rnews_refused");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission, "FAKE_RNEWS=reject"), 1);
  // The adapter drops the "stdin: rejected" prefix and the bracketed tail of rnews's line and puts
  // the Message-ID in front.
  EXPECT_EQ(b.err,
            "RNEWS: INN refused <guest1@bbs>: 437 No colon-space in \"From guest\" header field\n");
  // Only a sync creates this table here, so its absence shows that a refusal does not start one.
  EXPECT_FALSE(b.has("bin/DIRSCAN.DBF"));

  // A Message-ID INN knows already: rnews would drop it without a word.
  tptest::write_file(b.root + "/history", "<guest1@bbs>\n");
  // Left over from the refused run; it must go so that the check below can show rnews was not
  // started.
  fs::remove(b.root + "/rnews.in");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 1);
  EXPECT_EQ(b.err,
            "RNEWS: INN refused <guest1@bbs>: 435 Duplicate (INN has an article with this "
            "Message-ID)\n");
  EXPECT_FALSE(b.has("rnews.in"));
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

TEST(InnRnewsAdapter, WhenInnCannotTakeItTheSubmissionIsKeptInTheCallersDirectory) {
  Bridge b("inn_rnews_down");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission, "FAKE_RNEWS=down"), 1);
  EXPECT_EQ(
      b.err,
      "RNEWS: INN did not take <guest1@bbs> (rnews status 9: is innd running? ctlinnd mode tells); "
      "the article is kept in " +
          b.root + "/user/UNSENT.001\n");
  // The kept copy is the submission as it came in, with CRLF and the envelope line, not the
  // converted article.
  EXPECT_EQ(b.read("user/UNSENT.001"), kSubmission);
  // A second failure takes the next free number and leaves the first copy alone.
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission, "FAKE_RNEWS=down"), 1);
  EXPECT_EQ(b.read("user/UNSENT.002"), kSubmission);

  // No rnews at all, or no settings: the same.
  std::string conf = b.read("inn.conf");
  // The file now has two rnews lines, and the later one wins. This run keeps its submission as
  // UNSENT.003.
  tptest::write_file(b.root + "/inn.conf", conf + "rnews " + b.root + "/missing\n");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 1);
  EXPECT_NE(b.err.find("cannot start " + b.root + "/missing; the article is kept in"),
            std::string::npos)
      << b.err;
  tptest::write_file(b.root + "/inn.conf", "spool\n");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 1);
  EXPECT_NE(b.err.find("inn.conf:1: expected one value; the article is kept in"), std::string::npos)
      << b.err;
  EXPECT_EQ(b.read("user/UNSENT.004"), kSubmission);
}

TEST(InnRmailAdapter, RunsSendmailWithTheSenderAndTheDestination) {
  Bridge b("inn_rmail_ok");
  ASSERT_EQ(b.run(INN_RMAIL_BINARY, "-uguest joe@example.org", kMail), 0) << b.err;
  // The sender goes to -f, and "--" ends the options, so the destination is taken as an address.
  // With -oi a line holding a single dot does not end the mail.
  EXPECT_EQ(b.read("sendmail.args"), "-oi -f guest -- joe@example.org\n");
  EXPECT_EQ(b.read("sendmail.in"),
            "To: joe@example.org\nFrom: guest@bbs (Guest User)\nSubject: Hi\n"
            "Comments: No comment..\n\nbody\n");
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

TEST(InnRmailAdapter, BadArgumentsAndAFailingMailerKeepTheMail) {
  Bridge b("inn_rmail_bad");
  int kept = 0;
  // In order: no arguments, no destination, an empty sender, a destination that looks like an
  // option, a sender that does, a sender without -u, and one argument too many.
  for (const char* args :
       {"", "-uguest", "-u joe@example.org", "-uguest -oQ/tmp", "-u-oQ joe@example.org",
        "guest joe@example.org", "-uguest joe@example.org extra"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(b.run(INN_RMAIL_BINARY, args, kMail), 1);
    EXPECT_NE(b.err.find("RMAIL: usage: RMAIL -uSENDER DESTINATION < mail; the mail is kept in"),
              std::string::npos)
        << b.err;
    ++kept;
  }
  // Has to come before the failing run below, which does start sendmail and writes this file.
  EXPECT_FALSE(b.has("sendmail.args"));
  EXPECT_EQ(b.run(INN_RMAIL_BINARY, "-uguest joe@example.org", kMail, "FAKE_SENDMAIL=fail"), 1);
  ++kept;
  // Sendmail's own message passes through first. The seven bad calls used 001 to 007, so this mail
  // is UNSENT.008; the "00" prefix fits only while kept stays below 10.
  EXPECT_EQ(b.err, "no route\nRMAIL: " + b.root +
                       "/sendmail failed with status 75; the mail is "
                       "kept in " +
                       b.root + "/user/UNSENT.00" + std::to_string(kept) + "\n");
  EXPECT_EQ(b.read("user/UNSENT.00" + std::to_string(kept)), kMail);
}

}  // namespace
