// The missing-site-file box on a real terminal: shown, a key ends the run
// with status -2 and the terminal is usable again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace {

TEST(TerminalStart, MissingStaticFileBoxOnTheTerminal) {
  TPTEST_REQUIRE_TMUX();
  std::string root = tptest::make_scratch_dir("frame-tmux");
  std::filesystem::create_directories(root + "/waffle/system");
  tptest::write_file(root + "/tp.cfg",
                     "c:\\waffle\\system\r\nv\r\ne\r\n0\r\nu\r\nd\r\n10\r\n10\r\n10\r\n");
  tptest::TmuxSession s;
  std::string command = std::string("'") + TIDEPOOL_BINARY + "' 'c:\\tp.cfg' guest 1 100";
  ASSERT_TRUE(s.start(
      command, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TIDEPOOL_DRIVES", "C=" + root}}, root,
      80, 25, true));
  ASSERT_TRUE(s.wait_for_text("!!! STATIC FILE NOT FOUND !!!")) << s.capture();
  EXPECT_NE(s.capture().find("PRESS ANY KEY"), std::string::npos);
  s.send_keys({"Down"});
  EXPECT_EQ(s.wait_for_exit(), 254) << s.capture();

  tptest::expect_terminal_usable(s);
}

// Most terminals open at 80 x 24: the reader asks for 80 x 25 and comes up
// where the terminal honours that, and refuses with a message where not.
TEST(TerminalStart, SmallTerminalIsAskedToGrow) {
  TPTEST_REQUIRE_TMUX();
  std::string root = tptest::make_scratch_dir("frame-resize");
  std::filesystem::create_directories(root + "/waffle/system");
  tptest::write_file(root + "/tp.cfg",
                     "c:\\waffle\\system\r\nv\r\ne\r\n0\r\nu\r\nd\r\n10\r\n10\r\n10\r\n");
  for (bool honours : {true, false}) {
    SCOPED_TRACE(honours ? "honours the request" : "ignores the request");
    tptest::TmuxSession s;
    // The reader waits for the go file, so that the watcher is in place
    // before it asks.
    std::string command = "while [ ! -e go ]; do sleep 0.02; done; '" +
                          std::string(TIDEPOOL_BINARY) + "' 'c:\\tp.cfg' guest 1 100";
    ASSERT_TRUE(s.start(
        command, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TIDEPOOL_DRIVES", "C=" + root}},
        s.path(""), 80, 24, true));
    if (honours) {
      ASSERT_TRUE(s.honour_resize_requests());
    }
    tptest::write_file(s.path("go"), "");
    if (honours) {
      ASSERT_TRUE(s.wait_for_text("!!! STATIC FILE NOT FOUND !!!")) << s.capture();
      std::string screen = s.capture();
      EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25) << screen;
      s.send_keys({"Down"});
      EXPECT_EQ(s.wait_for_exit(), 254) << s.capture();
    } else {
      EXPECT_EQ(s.wait_for_exit(), 254) << s.capture();
      EXPECT_TRUE(s.wait_for_text("The terminal is 80 x 24; the screen needs at least 80 x 25."))
          << s.capture();
      EXPECT_TRUE(s.wait_for_text("tmux resize-window -x 80 -y 25")) << s.capture();
    }
    tptest::expect_terminal_usable(s);
  }
}

}  // namespace
