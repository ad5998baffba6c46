// The RNEWS and RMAIL adapters: RNEWS against a small fake of innd on the
// loopback address that answers as told and records what it got, RMAIL with
// a fake sendmail.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

// What the reader writes: DOS text, the envelope line second.
const std::string kSubmission =
    "Path: bbs!guest\r\nFrom guest\r\nFrom: guest@bbs (Guest User)\r\nSubject: Hello\r\n"
    "Newsgroups: tp.test\r\nMessage-ID: <guest1@bbs>\r\nDate: Wed, 23 Dec 2026 19:03:00 MEZ\r\n"
    "Lines: 2\r\nDistribution: \r\n\r\nFrom the body, kept\r\n.. and a dot\r\n";
// What INN gets: CR LF lines, dot-stuffed, ended by a dot.
const std::string kOffered =
    "Path: bbs!guest\r\nFrom: guest@bbs (Guest User)\r\nSubject: Hello\r\nNewsgroups: tp.test\r\n"
    "Message-ID: <guest1@bbs>\r\nDate: Wed, 23 Dec 2026 19:03:00 MEZ\r\nLines: 2\r\n"
    "Distribution: \r\n\r\nFrom the body, kept\r\n... and a dot\r\n.\r\n";
// RMAIL's input starts with the envelope line and ends in the DOS end-of-file byte 0x1A. The RMAIL
// tests expect both to be gone from what sendmail reads, but still there in a copy that is kept.
const std::string kMail =
    "From guest\r\nTo: joe@example.org\r\nFrom: guest@bbs (Guest User)\r\nSubject: Hi\r\n"
    "Comments: No comment..\r\n\r\nbody\r\n\x1a";

void write_script(const std::string& path, const std::string& body) {
  // The interpreter line is put in front here, so callers pass only the commands. The mode is
  // needed because the script is run by its path.
  tptest::write_file(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

// innd as a peer meets it: a greeting, IHAVE, the article, HEAD, QUIT. Each
// answer is as the test sets it; "" for the article's answer closes the
// connection instead.
struct FakeInn {
  // The serving thread reads these four without the mutex, so a test sets them before it starts
  // the program that connects.
  std::string greeting = "200 fake.example InterNetNews server ready (transit mode)";
  std::string ihave = "335 Send it";
  std::string taken = "235 Article transferred OK";
  std::string xref = "Xref: fake.example tp.test:8";

  FakeInn() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0, so the kernel picks a free port and getsockname below tells which one.
    // Tests running side by side thus do not collide.
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Started last: the socket already listens and port is set, so a client that connects before
    // the first accept just waits in the queue.
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeInn() {
    // The order matters: the flag ends the loop in serve(), join waits for the thread, and only
    // then is the socket closed that the thread polls. A conversation still open holds up the join
    // until the client quits or hangs up.
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  std::string got() {
    std::lock_guard<std::mutex> hold(mutex_);
    return got_;
  }
  int port = 0;

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The wait is cut to 50 ms so that stop_ is looked at again even when no client comes.
      if (poll(&p, 1, 50) != 1)
        continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd >= 0)
        talk(fd);
      // Closing is left to this one place, so talk() can hang up on the client by simply
      // returning.
      close(fd);
    }
  }
  // Takes the next piece of input up to and including end, and adds it to the record. What arrived
  // beyond it stays in buf for the next call, since one recv may bring several lines or half of
  // one. False means the client closed or the read failed, and then nothing is recorded.
  bool line(int fd, std::string& buf, std::string& out, const std::string& end = "\r\n") {
    char c[4096];
    while (buf.find(end) == std::string::npos) {
      ssize_t n = recv(fd, c, sizeof c, 0);
      if (n <= 0)
        return false;
      buf.append(c, static_cast<size_t>(n));
    }
    size_t at = buf.find(end) + end.size();
    out = buf.substr(0, at);
    buf.erase(0, at);
    // Locked only after the receiving is done, so got() does not have to wait for a silent client.
    std::lock_guard<std::mutex> hold(mutex_);
    // A block was read with a line end put before it.
    got_ += end.size() > 2 ? out.substr(2) : out;
    return true;
  }
  static void say(int fd, const std::string& text) {
    send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }
  void talk(int fd) {
    std::string buf;
    std::string in;
    say(fd, greeting + "\r\n");
    // One command per round. IHAVE and HEAD keep the conversation going; any other command, QUIT
    // among them, is answered with 205 and ends it.
    while (line(fd, buf, in)) {
      if (in.rfind("IHAVE ", 0) == 0) {
        say(fd, ihave + "\r\n");
        if (ihave.rfind("335", 0) != 0)
          continue;
        // The block, whose first line may be its end already.
        buf = "\r\n" + buf;
        // With the line end in front, an empty article (".\r\n" alone) also matches the five-byte
        // end mark. line() drops those two bytes again before recording.
        if (!line(fd, buf, in, "\r\n.\r\n"))
          return;
        if (taken.empty())
          return;
        say(fd, taken + "\r\n");
      } else if (in.rfind("HEAD ", 0) == 0) {
        // The Message-ID is the line without "HEAD " (5) and the closing CR LF (2): "HEAD
        // <guest1@bbs>\r\n" has 19 characters, so 12 are taken from position 5.
        say(fd, "221 0 " + in.substr(5, in.size() - 7) +
                    " head\r\nPath: fake.example!bbs!guest\r\n" + xref + "\r\n.\r\n");
      } else {
        say(fd, "205 bye\r\n");
        return;
      }
    }
  }
  int listener_ = -1;
  // Set by the test's thread in the destructor and read by the serving thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string got_;
  std::thread thread_;
};

// A scratch directory with all that the adapters need: the active file, the settings, a fake
// sendmail, the caller's directory user, and in bin the tables that the real sync program makes
// from the active file. The RMAIL tests need no server and leave the port at 0.
struct Bridge {
  std::string root;
  explicit Bridge(const std::string& tag, int port = 0) : root(tptest::make_scratch_dir(tag)) {
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/user");
    fs::create_directories(root + "/spool/tp/test");
    tptest::write_file(root + "/active",
                       "tp.test 0000000007 0000000001 y\ntp.other 0000000003 0000000001 y\n");
    // Arguments and input are recorded before the script looks at FAKE_SENDMAIL, so a run told to
    // fail still reads the whole mail first. Any non-empty value makes it fail.
    write_script(root + "/sendmail", "echo \"$@\" > '" + root + "/sendmail.args'\ncat > '" + root +
                                         "/sendmail.in'\n" +
                                         "[ -z \"$FAKE_SENDMAIL\" ] || { echo 'no route' >&2; "
                                         "exit 75; }\n");
    tptest::write_file(root + "/inn.conf",
                       "# the bridge's settings\nactive " + root + "/active\nspool " + root +
                           "/spool\ndos_spool N:  # as the reader sees it\ntables " + root +
                           "/bin\nnntp_port " + std::to_string(port) + "\nsendmail " + root +
                           "/sendmail\n");
    std::string sync = std::string(INN_SYNC_BINARY) + " '" + root + "/inn.conf'";
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(std::system(sync.c_str()), 0);
  }
  // Runs a program with the submission as standard input from the caller's
  // directory; its standard error lands in err.
  int run(const std::string& program, const std::string& args, const std::string& input,
          const std::string& env = "") {
    tptest::write_file(root + "/user/TMP2.$$$", input);
    // The working directory is root, and user appears only in the path of the redirected input. A
    // copy found in user therefore shows that the adapter did not just write to its working
    // directory. The single quotes keep the shell from expanding the dollar signs in the file
    // name.
    std::string cmd = "cd '" + root + "' && env TIDEPOOL_INN_CONF='" + root + "/inn.conf' " + env +
                      " '" + program + "' " + args + " <'" + root + "/user/TMP2.$$$' 2>'" + root +
                      "/err'";
    int st = std::system(cmd.c_str());
    err = tptest::read_file(root + "/err");
    // -1 matches no status a test expects, so a shell ended by a signal fails the comparison.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  bool has(const std::string& rel) const { return fs::exists(root + "/" + rel); }
  std::string read(const std::string& rel) const { return tptest::read_file(root + "/" + rel); }
  // Opens the table anew on each call, so it sees what the adapter left on disk. The blank after
  // the name stands for the padding of the key, so that a longer name with the same start is not
  // meant. The number is padded on the left, and those blanks are cut off.
  std::string high_num(const std::string& group) const {
    dbase::Table table;
    EXPECT_EQ(table.open(root + "/bin/DIRSCAN"), 0);
    EXPECT_EQ(table.open_index(root + "/bin/GRP_NAME"), 0);
    EXPECT_EQ(table.seek(group + " "), 0);
    std::string text = table.text(table.field("HIGH_NUM"));
    return text.substr(text.find_first_not_of(' '));
  }
  std::string err;
};

// A port nobody listens on.
int closed_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // The port was bound but never listened on, and after the close a connection to it is refused.
  close(fd);
  return ntohs(a.sin_port);
}

TEST(InnRnewsAdapter, OffersTheArticleToInnAndRaisesTheMarksInPlace) {
  FakeInn inn;
  // One group of each kind: 8 is above tp.test's 7, no.such is not in the table, and 2 is below
  // tp.other's 3. The unknown group must not cause a message either, as err is expected to be
  // empty.
  inn.xref = "Xref: fake.example tp.test:8 no.such:4 tp.other:2";
  Bridge b("inn_rnews_ok", inn.port);
  struct stat before;
  ASSERT_EQ(stat((b.root + "/bin/DIRSCAN.DBF").c_str(), &before), 0);
  std::string tableBefore = b.read("bin/DIRSCAN.DBF");
  std::string indexBefore = b.read("bin/GRP_NAME.NDX");

  ASSERT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 0) << b.err;
  EXPECT_EQ(b.err, "");
  EXPECT_EQ(inn.got(), "IHAVE <guest1@bbs>\r\n" + kOffered + "HEAD <guest1@bbs>\r\nQUIT\r\n");
  // tp.test raised to INN's number, tp.other not lowered, in the same file:
  // only HIGH_NUM's bytes changed.
  EXPECT_EQ(b.high_num("tp.test"), "8");
  EXPECT_EQ(b.high_num("tp.other"), "3");
  struct stat after;
  ASSERT_EQ(stat((b.root + "/bin/DIRSCAN.DBF").c_str(), &after), 0);
  // The same inode means the file was written in place and not replaced by a new one, so a program
  // that has it open sees the new mark.
  EXPECT_EQ(after.st_ino, before.st_ino);
  std::string tableAfter = b.read("bin/DIRSCAN.DBF");
  ASSERT_EQ(tableAfter.size(), tableBefore.size());
  int differing = 0;
  // Counts over the whole file, header included. The result of 1 depends on the marks chosen:
  // going from 9 to 10 would change two bytes.
  for (size_t i = 0; i < tableAfter.size(); ++i) differing += tableAfter[i] != tableBefore[i];
  EXPECT_EQ(differing, 1);  // "7" became "8"
  EXPECT_EQ(b.read("bin/GRP_NAME.NDX"), indexBefore);
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

// 0 only when INN took the article, 1 when INN refused it (nothing kept: the
// reader keeps it), 75 when INN was not reached and the submission is kept.
TEST(InnRnewsAdapter, EachAnswerOfInnHasItsStatusAndMessage) {
  struct Case {
    // An empty string leaves FakeInn's own answer as it is, so each case names only the step that
    // goes wrong.
    std::string greeting, ihave, taken;
    int status;
    std::string message;  // after "RNEWS: "
  };
  const std::string notTaken = "INN did not take <guest1@bbs> (";
  // Ends just before the path, which is added in the loop because each Bridge has its own root.
  const std::string hint = "; is innd running? ctlinnd mode tells); the article is kept in ";
  // 435 and 437 are final and give 1; 436, a greeting of 400 or 502 and a lost connection give 75.
  // The case with the escape byte expects it spelled out as \x1b, so that text from the server
  // cannot steer the caller's terminal.
  const Case cases[] = {
      {"", "435 Duplicate", "", 1, "INN refused <guest1@bbs>: 435 Duplicate"},
      {"", "", "437 No colon-space in \"From guest\" header field", 1,
       "INN refused <guest1@bbs>: 437 No colon-space in \"From guest\" header field"},
      {"", "", "437 Unwanted distribution \"local\"\x1b[2J", 1,
       "INN refused <guest1@bbs>: 437 Unwanted distribution \"local\"\\x1b[2J"},
      {"", "436 Retry later", "", 75, notTaken + "436 Retry later" + hint},
      {"", "", "436 Can't write history", 75, notTaken + "436 Can't write history" + hint},
      {"400 Server throttled", "", "", 75, notTaken + "400 Server throttled" + hint},
      {"502 You have no permission to talk", "", "", 75,
       notTaken + "502 You have no permission to talk" + hint},
      {"", "", "-", 75, notTaken + "the server closed the connection" + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    FakeInn inn;
    if (!c.greeting.empty())
      inn.greeting = c.greeting;
    if (!c.ihave.empty())
      inn.ihave = c.ihave;
    // "" already means the default here, so "-" stands for the empty answer that makes FakeInn
    // hang up after the article.
    if (!c.taken.empty())
      inn.taken = c.taken == "-" ? "" : c.taken;
    Bridge b("inn_rnews_answers", inn.port);
    EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), c.status);
    bool kept = c.status == 75;
    EXPECT_EQ(b.err, "RNEWS: " + c.message + (kept ? b.root + "/user/UNSENT.001" : "") + "\n");
    EXPECT_EQ(b.has("user/UNSENT.001"), kept);
    if (kept) {
      EXPECT_EQ(b.read("user/UNSENT.001"), kSubmission);
    }
    // In none of these cases was the article taken, so the mark stays at the active file's 7.
    EXPECT_EQ(b.high_num("tp.test"), "7");
  }
}

TEST(InnRnewsAdapter, WhenInnCannotBeReachedTheSubmissionIsKeptInTheCallersDirectory) {
  Bridge b("inn_rnews_down", closed_port());
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 75);
  // Checked in two pieces, because the port number between them differs from run to run.
  EXPECT_NE(b.err.find("RNEWS: INN did not take <guest1@bbs> (cannot connect to 127.0.0.1 port "),
            std::string::npos)
      << b.err;
  EXPECT_NE(b.err.find("the article is kept in " + b.root + "/user/UNSENT.001\n"),
            std::string::npos)
      << b.err;
  EXPECT_EQ(b.read("user/UNSENT.001"), kSubmission);
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 75);
  // A second failure takes the next free number and leaves the first copy alone.
  EXPECT_EQ(b.read("user/UNSENT.002"), kSubmission);

  // Arguments, or no settings: the same.
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "-v", kSubmission), 75);
  EXPECT_NE(b.err.find("takes no arguments"), std::string::npos) << b.err;
  tptest::write_file(b.root + "/inn.conf", "spool\n");
  EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 75);
  EXPECT_NE(b.err.find("inn.conf:1: expected one value; the article is kept in"), std::string::npos)
      << b.err;
  // The fourth failed run in this directory; the one with -v made UNSENT.003.
  EXPECT_EQ(b.read("user/UNSENT.004"), kSubmission);
  // Nowhere to keep it: 1, and the reader keeps it.
  fs::permissions(b.root + "/user", fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write whatever the mode bits say, so the check is left out when the directory is
  // still writable.
  if (access((b.root + "/user").c_str(), W_OK) != 0) {
    EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", kSubmission), 1);
    EXPECT_NE(b.err.find("; the article could not be kept either\n"), std::string::npos) << b.err;
  }
  // Given back so that the scratch directory can be cleared later.
  fs::permissions(b.root + "/user", fs::perms::owner_all);
}

// A Message-ID that cannot be one word of IHAVE is never offered.
TEST(InnRnewsAdapter, AMessageIdThatCannotBeOfferedIsRefusedWithoutAsking) {
  FakeInn inn;
  Bridge b("inn_rnews_bad_id", inn.port);
  // The Message-ID line put in place, and how the message shows it.
  const std::pair<std::string, std::string> cases[] = {
      {"", "missing"},
      {"Message-ID: <gu est@bbs>\r\n", "\"<gu est@bbs>\""},
      {"Message-ID: <guest\x01@bbs>\r\n", "\"<guest\\x01@bbs>\""},
      {"Message-ID: guest1@bbs\r\n", "\"guest1@bbs\""},
  };
  const std::string line = "Message-ID: <guest1@bbs>\r\n";
  for (const auto& [id, shown] : cases) {
    std::string submission = kSubmission;
    // Swaps the one header line and leaves the rest as it was; the empty id removes the line
    // altogether.
    submission.replace(submission.find(line), line.size(), id);
    EXPECT_EQ(b.run(INN_RNEWS_BINARY, "", submission), 1);
    EXPECT_EQ(b.err, "RNEWS: INN cannot be offered an article whose Message-ID is " + shown + "\n");
  }
  // One server is used for all the cases, so an empty record means that none of them sent a
  // command. A bare connection would not show, since only received lines are recorded.
  EXPECT_EQ(inn.got(), "");
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

TEST(InnRmailAdapter, RunsSendmailWithTheSenderAndTheDestination) {
  Bridge b("inn_rmail_ok");
  ASSERT_EQ(b.run(INN_RMAIL_BINARY, "-uguest joe@example.org", kMail), 0) << b.err;
  // The sender is split from -u and passed to -f. The -- ends the options, so the destination
  // cannot be read as one, and -oi keeps a line with a single dot from ending the mail.
  EXPECT_EQ(b.read("sendmail.args"), "-oi -f guest -- joe@example.org\n");
  // Only the envelope line without a colon is dropped; the From: header stays. Line ends become
  // LF, the 0x1A is gone, and dots are not doubled as they are for INN.
  EXPECT_EQ(b.read("sendmail.in"),
            "To: joe@example.org\nFrom: guest@bbs (Guest User)\nSubject: Hi\n"
            "Comments: No comment..\n\nbody\n");
  EXPECT_FALSE(b.has("user/UNSENT.001"));
}

TEST(InnRmailAdapter, BadArgumentsAndAFailingMailerKeepTheMail) {
  Bridge b("inn_rmail_bad");
  // Counts the copies that must exist by now, because the last check works out its file name from
  // it: seven bad calls and one failed mailer give UNSENT.008.
  int kept = 0;
  // In turn: nothing, no destination, an empty sender, a destination and then a sender that look
  // like options, a sender without -u, and one argument too many.
  for (const char* args :
       {"", "-uguest", "-u joe@example.org", "-uguest -oQ/tmp", "-u-oQ joe@example.org",
        "guest joe@example.org", "-uguest joe@example.org extra"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(b.run(INN_RMAIL_BINARY, args, kMail), 75);
    EXPECT_NE(b.err.find("RMAIL: usage: RMAIL -uSENDER DESTINATION < mail; the mail is kept in"),
              std::string::npos)
        << b.err;
    ++kept;
  }
  // The fake writes this file as soon as it runs, so its absence shows that no bad call got as far
  // as sendmail.
  EXPECT_FALSE(b.has("sendmail.args"));
  EXPECT_EQ(b.run(INN_RMAIL_BINARY, "-uguest joe@example.org", kMail, "FAKE_SENDMAIL=fail"), 75);
  ++kept;
  // sendmail's own error text comes through first, unchanged, and RMAIL's line with the status
  // follows it.
  EXPECT_EQ(b.err, "no route\nRMAIL: " + b.root +
                       "/sendmail failed with status 75; the mail is "
                       "kept in " +
                       b.root + "/user/UNSENT.00" + std::to_string(kept) + "\n");
  // The copy is the input byte for byte, with the envelope line, CR LF and 0x1A that sendmail does
  // not get.
  EXPECT_EQ(b.read("user/UNSENT.00" + std::to_string(kept)), kMail);
}

}  // namespace
