// The missing-site-file box on a real terminal: shown, a key ends the run
// with status -2 and the terminal is usable again.
#include <gtest/gtest.h>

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

}  // namespace
