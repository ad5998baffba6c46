// The demo BBS on a real terminal with the real pager: open a group, read an
// article, come back to the list with the line marked read, quit; the read
// mark is kept in the caller's join file and the terminal is restored. And
// posting there with the real editor and the demo's RNEWS: the article and
// its follow-up are listed when the group is opened again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace {

std::string demo_site(const std::string& tag) {
  std::string site = tptest::make_scratch_dir(tag) + "/site";
  std::string cmd = std::string("'") + TIDEPOOL_SOURCE_DIR + "/tools/prepare_demo_site.sh' '" +
                    site + "' '" + TIDEPOOL_BUILD_DIR + "/tools/build_tables'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return site;
}

TEST(DemoTerminal, ReadAnArticleThroughThePagerAndQuit) {
  TPTEST_REQUIRE_TMUX();
  std::string site = demo_site("demo-tmux");
  tptest::TmuxSession s;
  std::string command =
      std::string("'") + TIDEPOOL_BINARY + "' 'c:\\tidepool.cfg' demo 1 100 Demo Caller";
  ASSERT_TRUE(s.start(
      command, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TIDEPOOL_DRIVES", "C=" + site}}, site,
      80, 25, true));
  // The demo caller's groups: the highlight starts on the first with news.
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();
  EXPECT_NE(s.capture().find("comp.lang.c"), std::string::npos) << s.capture();
  EXPECT_NE(s.capture().find("LOCAL.SYSOP"), std::string::npos) << s.capture();

  // comp.lang.c with read mark 3: articles 4 to 8, the first highlighted.
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Group: COMP.LANG.C")) << s.capture();
  ASSERT_TRUE(s.wait_for_text("Portable way to read a file size")) << s.capture();

  // The pager shows the article; leaving it brings the list back.
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("fseek to the end")) << s.capture();
  // Its prompt names the group and the article, and it starts on a clean
  // screen at the top.
  ASSERT_TRUE(s.wait_for_text("comp.lang.c, article 4")) << s.capture();
  EXPECT_EQ(s.capture().rfind("Path: demo!gateway!walter", 0), 0u) << s.capture();
  s.send_text("q");
  ASSERT_TRUE(s.wait_for_text("R <W Q Hinz")) << s.capture();

  s.send_text("q");
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();
  std::string join = tptest::read_file(site + "/waffle/user/demo/join");
  EXPECT_NE(join.find("comp.lang.c 4\r\n"), std::string::npos) << join;
  EXPECT_NE(join.find("rec.music.misc 0\r\n"), std::string::npos) << join;

  tptest::expect_terminal_usable(s);
}

#define REQUIRE_NANO()                                         \
  do {                                                         \
    if (std::system("command -v nano >/dev/null 2>&1") != 0) { \
      if (tptest::tools_required())                            \
        FAIL() << "nano is not installed";                     \
      GTEST_SKIP() << "nano is not installed";                 \
    }                                                          \
  } while (0)

// Starts the demo caller in tmux as tools/run_demo.sh does: the demo's
// editor wrapper, RMAIL and RNEWS on PATH. The BBS's own $VISUAL and $EDITOR
// name an editor that does nothing: callers get nano all the same.
bool start_with_real_editor(tptest::TmuxSession& s, const std::string& site) {
  std::string command =
      std::string("'") + TIDEPOOL_BINARY + "' 'c:\\tidepool.cfg' demo 1 100 Demo Caller";
  return s.start(command,
                 {{"LANG", "C.UTF-8"},
                  {"LC_ALL", "C.UTF-8"},
                  {"TIDEPOOL_DRIVES", "C=" + site},
                  {"PATH", site + "/bin:/usr/bin:/bin"},
                  {"VISUAL", "false"},
                  {"EDITOR", "false"}},
                 site, 80, 25, true);
}

TEST(DemoTerminal, MailAnArticleThroughTheRealEditorAndRmail) {
  TPTEST_REQUIRE_TMUX();
  REQUIRE_NANO();
  std::string site = demo_site("demo-mail");
  tptest::TmuxSession s;
  ASSERT_TRUE(start_with_real_editor(s, site));
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Portable way to read a file size")) << s.capture();

  // S, to the author, the address and subject as offered.
  s.send_text("s");
  ASSERT_TRUE(s.wait_for_text("Do you want to mail to the author")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("walter@bbs.example.net")) << s.capture();
  s.send_keys({"Enter", "Enter"});

  // nano shows the quotation; a line is added and the file saved.
  ASSERT_TRUE(s.wait_for_text("(Walter Q. Hinz) writes:")) << s.capture();
  ASSERT_TRUE(s.wait_for_text("> fseek to the end")) << s.capture();
  s.send_text("Thanks, Walter.");
  s.send_keys({"C-x"});
  ASSERT_TRUE(s.wait_for_text("Save modified buffer")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("File Name to Write")) << s.capture();
  s.send_keys({"Enter"});

  ASSERT_TRUE(s.wait_for_text("Sent mail / post news (Y/N) ?")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("Group: COMP.LANG.C")) << s.capture();
  s.send_text("q");
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();

  std::string mailbox = tptest::read_file(site + "/mailbox");
  EXPECT_EQ(mailbox.rfind("From demo\nTo: walter@bbs.example.net\n", 0), 0u) << mailbox;
  EXPECT_NE(mailbox.find("\nSubject: Portable way to read a file size\n"), std::string::npos)
      << mailbox;
  EXPECT_NE(mailbox.find("> fseek to the end"), std::string::npos) << mailbox;
  EXPECT_NE(mailbox.find("Thanks, Walter."), std::string::npos) << mailbox;
  EXPECT_EQ(tptest::read_file(site + "/rmail.log"), "from demo to walter@bbs.example.net\n");
  tptest::expect_terminal_usable(s);
}

// True once the pane shows the line holding `second` right under the one
// holding `first`.
bool follows_directly(tptest::TmuxSession& s, const std::string& first, const std::string& second) {
  for (int tries = 0; tries < 50; ++tries) {
    std::istringstream pane(s.capture());
    std::string line, previous;
    while (std::getline(pane, line)) {
      if (previous.find(first) != std::string::npos && line.find(second) != std::string::npos)
        return true;
      previous = line;
    }
    usleep(100000);
  }
  return false;
}

// The demo's editor (nano) saves with Ctrl+X, y and Enter.
void edit_and_save(tptest::TmuxSession& s, const std::string& text) {
  ASSERT_TRUE(s.wait_for_text("^X")) << s.capture();
  s.send_text(text);
  s.send_keys({"Enter", "C-x"});
  ASSERT_TRUE(s.wait_for_text("Save modified buffer")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("File Name to Write")) << s.capture();
  s.send_keys({"Enter"});
}

TEST(DemoTerminal, PostAndFollowUpShowInTheGroup) {
  TPTEST_REQUIRE_TMUX();
  REQUIRE_NANO();
  std::string site = demo_site("demo-post");
  tptest::TmuxSession s;
  ASSERT_TRUE(start_with_real_editor(s, site));
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();

  // alt.test is the first entry; P posts there.
  s.send_keys({"Home"});
  s.send_text("P");
  ASSERT_TRUE(s.wait_for_text("Post to group:")) << s.capture();
  EXPECT_NE(s.capture().find("alt.test"), std::string::npos) << s.capture();
  s.send_keys({"Enter"});
  s.send_text("Hello from the demo");
  s.send_keys({"Enter"});
  edit_and_save(s, "This is my article.");
  ASSERT_TRUE(s.wait_for_text("Sent mail / post news (Y/N) ?")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();
  std::string article = tptest::read_file(site + "/news/alt/test/3");
  EXPECT_NE(article.find("Subject: Hello from the demo\r\n"), std::string::npos) << article;
  EXPECT_EQ(article.find("\r\nFrom demo\r\n"), std::string::npos) << article;

  // The group opened again lists it; F answers it with the quote.
  s.send_keys({"Home", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Hello from the demo")) << s.capture();
  s.send_text("F");
  ASSERT_TRUE(s.wait_for_text("Include orginal post (Y/N) ?")) << s.capture();
  s.send_text("y");
  edit_and_save(s, "My follow-up.");
  ASSERT_TRUE(s.wait_for_text("Sent mail / post news (Y/N) ?")) << s.capture();
  s.send_text("y");
  ASSERT_TRUE(s.wait_for_text("Group: ALT.TEST")) << s.capture();

  // All articles in follow/subject order: the answer right under the article.
  s.send_text("G");
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();
  s.send_text("A");
  s.send_keys({"Home", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Re: Hello from the demo")) << s.capture();
  s.send_text("E");
  ASSERT_TRUE(s.wait_for_text("SORT BY FOLLOW/SUBJECT")) << s.capture();
  s.send_text("2");
  // The size column is the file's length in 64-byte units.
  std::string answer = tptest::read_file(site + "/news/alt/test/4");
  EXPECT_TRUE(follows_directly(s, std::to_string(article.size() / 64) + " Hello from the demo",
                               std::to_string(answer.size() / 64) + " Re: Hello from the demo"))
      << s.capture();
  EXPECT_NE(answer.find("Subject: Re: Hello from the demo\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("> This is my article.\r\n"), std::string::npos) << answer;
  std::size_t id = article.find("Message-ID: ");
  ASSERT_NE(id, std::string::npos);
  std::string messageId = article.substr(id + 12, article.find('\r', id) - id - 12);
  EXPECT_NE(answer.find("References: " + messageId + "\r\n"), std::string::npos) << answer;

  s.send_text("q");
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();
  tptest::expect_terminal_usable(s);
}

// The demo's paging group: 300 articles at 60 a page, threads interleaved.
TEST(DemoSite, PagingGroupFillsFivePages) {
  std::string site = demo_site("demo-paging");
  tptest::RunOptions o;
  o.args = {"c:\\tidepool.cfg", "demo", "1", "100", "Demo", "Caller"};
  // From comp.lang.c down to demo.paging, open it, next page.
  o.keys = "<Down><Down><Enter>N";
  o.env = {{"TIDEPOOL_DRIVES", "C=" + site}};
  o.cwd = site;
  tptest::RunResult r = tptest::run_reader(o);
  const tptest::ScreenShot& first = r.before_key(4);
  EXPECT_TRUE(first.contains("Group: DEMO.PAGING")) << first.dump();
  EXPECT_TRUE(first.contains("Pages:  5")) << first.dump();
  EXPECT_TRUE(first.contains("New:   60")) << first.dump();
  EXPECT_TRUE(first.contains("Backing up the message base (part 1)")) << first.dump();
  // The second page starts with the first follow-ups of the same threads.
  EXPECT_TRUE(r.last().contains("Pages:  4")) << r.last().dump();
  EXPECT_TRUE(r.last().contains("Re: Backing up the message base (part 2)")) << r.last().dump();
}

}  // namespace
