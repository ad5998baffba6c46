// The ncurses backend on a real terminal (tmux): drawing, keys, refusal of a
// small terminal, hand-over to a child, and the terminal left usable.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace {

std::map<std::string, std::string> probe_env(tptest::TmuxSession& s) {
  return {{"LANG", "C.UTF-8"},
          {"LC_ALL", "C.UTF-8"},
          {"PROBE_KEYS", s.path("keys")},
          {"PROBE_PID", s.path("pid")}};
}

// The shell in the pane runs a command only when the terminal is back in
// its normal mode (line editing, echo).
void expect_terminal_usable(tptest::TmuxSession& s) {
  s.send_text("stty -a; echo DONE-$((6*7))");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("DONE-42")) << s.capture();
  std::istringstream words(s.capture());
  std::set<std::string> flags;
  for (std::string w; words >> w;) flags.insert(w);
  for (const char* on : {"icanon", "echo", "icrnl", "isig"}) {
    EXPECT_TRUE(flags.count(on)) << on << "\n" << s.capture();
    EXPECT_FALSE(flags.count(std::string("-") + on)) << on;
  }
}

TEST(Terminal, ProbeDrawsItsBoxMapsKeysAndExits) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  std::string screen = s.capture();
  EXPECT_NE(screen.find("\u2554\u2550\u2550"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" PROBE "), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u00fcber \u2592 \u2588"), std::string::npos) << screen;
  s.send_keys({"Up", "C-Home", "F1", "BTab", "Escape", "BSpace", "Enter", "a", "q"});
  EXPECT_EQ(s.wait_for_exit(), 7) << s.capture();
  EXPECT_EQ(tptest::read_file(s.path("keys")), "18432\n30464\n15104\n3840\n27\n8\n13\n97\n113\n");
  expect_terminal_usable(s);
}

TEST(Terminal, SmallTerminalIsRefusedWithAMessage) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 70, 20, true));
  EXPECT_EQ(s.wait_for_exit(), 2);
  EXPECT_TRUE(s.wait_for_text("needs at least 80 x 25")) << s.capture();
  expect_terminal_usable(s);
}

TEST(Terminal, TerminationSignalRestoresTheTerminal) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  int pid = std::atoi(tptest::read_file(s.path("pid")).c_str());
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(s.wait_for_exit(), 128 + SIGTERM);
  expect_terminal_usable(s);
}

TEST(Terminal, ChildGetsTheTerminalAndTheScreenComesBack) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  s.send_keys({"c"});
  ASSERT_TRUE(s.wait_for_text("CHILD-RUNNING")) << s.capture();
  s.send_text("typed-line");
  s.send_keys({"Enter"});
  // The child saw the line in normal mode, then the probe drew its screen again.
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  EXPECT_EQ(s.capture().find("CHILD-RUNNING"), std::string::npos) << s.capture();
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_for_exit(), 7);
  expect_terminal_usable(s);
}

}  // namespace
