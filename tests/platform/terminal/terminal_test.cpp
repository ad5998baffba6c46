// The ncurses backend on a real terminal (tmux): drawing, keys, refusal of a
// small terminal, hand-over to a child, and the terminal left usable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace {

// Runs the screen probe as a separate process, either in a tmux session, headless from a key
// script, or on the plain console. Results come back through its exit status, the files named in
// its environment, and the captured or logged screen. Status 7 means it read q, 5 that it left in
// the console phase, 2 that it was refused at the start, and 3 that its script ran out. Tests in
// tmux wait for a text to appear before they send keys or signals, since the probe runs alongside
// them.
std::map<std::string, std::string> probe_env(tptest::TmuxSession& s) {
  return {{"LANG", "C.UTF-8"},
          {"LC_ALL", "C.UTF-8"},
          {"PROBE_KEYS", s.path("keys")},
          {"PROBE_PID", s.path("pid")}};
}

TEST(Terminal, ProbeDrawsItsBoxMapsKeysAndExits) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  std::string screen = s.capture();
  EXPECT_NE(screen.find("\u2554\u2550\u2550"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" PROBE "), std::string::npos) << screen;
  // The probe writes the bytes 0x81, 0xB1 and 0xDB, which must reach the terminal as these Unicode
  // glyphs.
  EXPECT_NE(screen.find("\u00fcber \u2592 \u2588"), std::string::npos) << screen;
  s.send_keys({"Up", "C-Home", "F1", "BTab", "Escape", "BSpace", "Enter", "a", "q"});
  EXPECT_EQ(s.wait_for_exit(), 7) << s.capture();
  // One code per line: Up is 72 * 256 = 18432, Ctrl-Home 119 * 256, F1 59 * 256 and back-tab 15 *
  // 256. Escape stays a key of its own although more keys follow it.
  EXPECT_EQ(tptest::read_file(s.path("keys")), "18432\n30464\n15104\n3840\n27\n8\n13\n97\n113\n");
  tptest::expect_terminal_usable(s);
}

TEST(Terminal, SmallTerminalIsRefusedWithAMessage) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 70, 20, true));
  // The probe returns 2 when the input or the screen cannot be started, before it draws its
  // window.
  EXPECT_EQ(s.wait_for_exit(), 2);
  EXPECT_TRUE(s.wait_for_text("needs at least 80 x 25")) << s.capture();
  tptest::expect_terminal_usable(s);
}

TEST(Terminal, TerminationSignalRestoresTheTerminal) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  // The probe writes its pid before it draws the window, so the file is there once the text shows.
  int pid = std::atoi(tptest::read_file(s.path("pid")).c_str());
  // An empty file reads as 0, and a kill on pid 0 would signal the test's own process group.
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  // The shell's convention for a death by signal, here 128 + 15 = 143.
  EXPECT_EQ(s.wait_for_exit(), 128 + SIGTERM);
  tptest::expect_terminal_usable(s);
}

TEST(Terminal, ChildGetsTheTerminalAndTheScreenComesBack) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  // A terminal type without an alternate screen leaves the probe's rows in
  // place when the child gets the terminal.
  auto env = probe_env(s);
  env["TERM"] = "vt100";
  ASSERT_TRUE(s.start(SCREEN_PROBE, env, "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  s.send_keys({"c"});
  // The child clears the probe's text away, so finding that text again further down proves a
  // redraw.
  ASSERT_TRUE(s.wait_for_text("CHILD-RUNNING")) << s.capture();
  // The child starts on a cleared screen at the top, not below the probe's.
  EXPECT_EQ(s.capture().rfind("CHILD-RUNNING\n", 0), 0u) << s.capture();
  s.send_text("typed-line");
  s.send_keys({"Enter"});
  // The child saw the line in normal mode, then the probe drew its screen again.
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  EXPECT_EQ(s.capture().find("CHILD-RUNNING"), std::string::npos) << s.capture();
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_for_exit(), 7);
  tptest::expect_terminal_usable(s);
}

// Another program writes over the screen (as line noise would): Ctrl-L
// brings back what the probe drew, and the probe never sees the key.
TEST(Terminal, CtrlLRepaintsOverWhatAnotherProgramWrote) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  ASSERT_TRUE(s.start(SCREEN_PROBE, probe_env(s), "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("tidepool screen probe")) << s.capture();
  const std::string clean = s.capture();
  int pid = std::atoi(tptest::read_file(s.path("pid")).c_str());
  ASSERT_GT(pid, 0);
  {
    std::ofstream tty("/proc/" + std::to_string(pid) + "/fd/1");
    tty << "\033[2J\033[12;3H\033[1;33;44mNOISE~~\r\n+++ATH0 \033[7;30Hxx";
  }
  ASSERT_TRUE(s.wait_for_text("NOISE~~")) << s.capture();
  s.send_keys({"C-l"});
  for (int i = 0; i < 200 && s.capture() != clean; ++i) usleep(50 * 1000);
  EXPECT_EQ(s.capture(), clean);
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_for_exit(), 7);
  EXPECT_EQ(tptest::read_file(s.path("keys")), "113\n");
}

}  // namespace

namespace {

// The status stays -1 when the shell did not exit normally, so it matches no expected exit status.
struct ProbeRun {
  int status = -1;
  std::string err, keys;
  std::vector<tptest::ScreenShot> shots;
};

// Runs the probe without a terminal: `vars` go in front of it, `input` is
// what sh gives it as standard input.
ProbeRun run_probe(const std::string& script, const std::string& vars,
                   const std::string& input = "< /dev/null") {
  std::string dir = tptest::make_scratch_dir("probe");
  tptest::write_file(dir + "/script", script);
  // Inherited settings are removed first, or a caller's environment could turn a console run into
  // a headless one; `vars` then adds what the test wants. The cd lets script, keys and screen.log
  // be relative names.
  std::string cmd = "cd '" + dir + "' && env -u TIDEPOOL_KEYS -u TIDEPOOL_SCREEN " +
                    "-u TIDEPOOL_SCREEN_ATTRS PROBE_KEYS=keys " + vars + " '" + SCREEN_PROBE +
                    "' 2> err > out " + input;
  int rc = std::system(cmd.c_str());
  ProbeRun r;
  // std::system returns a wait status, which has to be unpacked to get the exit status.
  if (WIFEXITED(rc))
    r.status = WEXITSTATUS(rc);
  r.err = tptest::read_file(dir + "/err");
  r.keys = tptest::read_file(dir + "/keys");
  r.shots = tptest::parse_screen_log(tptest::read_file(dir + "/screen.log"));
  return r;
}

// The names are relative to the scratch directory that run_probe changes to, and run_probe reads
// the log back under the same name.
const std::string kHeadless =
    "TIDEPOOL_KEYS=script TIDEPOOL_SCREEN=screen.log TIDEPOOL_SCREEN_ATTRS=1";

TEST(Headless, ScriptDrivesTheProbeAndTheLogHasEveryBlock) {
  struct Case {
    std::string script;
    int status;
    std::string keys;
    std::vector<std::string> headers;
  } cases[] = {
      {"a<Up>", 3, "97\n18432\n", {"--- key 1 ---", "--- key 2 ---", "--- exit 3 ---"}},
      {"aq", 7, "97\n113\n", {"--- key 1 ---", "--- key 2 ---", "--- exit 7 ---"}},
      // Ctrl-L repaints below the screens: logged as a key, never handed up.
      {"a<Ctrl-L>q",
       7,
       "97\n113\n",
       {"--- key 1 ---", "--- key 2 ---", "--- key 3 ---", "--- exit 7 ---"}},
      {"", 3, "", {"--- exit 3 ---"}},
  };
  for (const Case& c : cases) {
    ProbeRun r = run_probe(c.script, kHeadless);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.keys, c.keys) << c.script;
    EXPECT_EQ(r.err, c.status == 3 ? "key script exhausted\n" : "") << c.script;
    ASSERT_EQ(r.shots.size(), c.headers.size()) << c.script;
    for (size_t i = 0; i < r.shots.size(); ++i) {
      const tptest::ScreenShot& shot = r.shots[i];
      EXPECT_EQ(shot.header, c.headers[i]);
      EXPECT_EQ(shot.text(7, 29, 21), "tidepool screen probe");
      EXPECT_EQ(shot.text(5, 20, 3), "\u2554\u2550\u2550");
      EXPECT_EQ(shot.attr(7, 29), 0x1F);
      EXPECT_EQ(shot.attr(9, 22), 0x4E);
      EXPECT_EQ(shot.cursorRow, 24);
      EXPECT_EQ(shot.cursorCol, 80);
    }
  }
}

TEST(Headless, BadScriptIsRefusedAndConsolePhaseExitsAreLogged) {
  // The valid keys before the bad name do not help: the whole script is refused, and the message
  // names the culprit.
  ProbeRun bad = run_probe("ab<Bogus>", kHeadless);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("<Bogus>"), std::string::npos) << bad.err;
  // A key read before the screen is up is logged on the blank model, and the
  // end of the process too.
  ProbeRun console = run_probe("x", kHeadless + " PROBE_CONSOLE=1");
  EXPECT_EQ(console.status, 5);
  EXPECT_EQ(console.keys, "120\n");
  ASSERT_EQ(console.shots.size(), 2u);
  EXPECT_EQ(console.shots[0].header, "--- key 1 ---");
  EXPECT_EQ(console.shots[1].header, "--- exit 5 ---");
  // The prompt went to standard output before the screen was up, so the model's first row is still
  // blank.
  EXPECT_EQ(console.shots[1].text(0), std::string(80, ' '));
}

TEST(Console, KeyFromAPipeOrNothingAtEndOfInput) {
  // At end of input the read gives 0 instead of waiting, and an empty file behaves the same. Here
  // the script file is plain standard input, so its bytes are keys, not names.
  EXPECT_EQ(run_probe("", "PROBE_CONSOLE=1", "< /dev/null").keys, "0\n");
  EXPECT_EQ(run_probe("", "PROBE_CONSOLE=1", "< script").keys, "0\n");
  EXPECT_EQ(run_probe("k", "PROBE_CONSOLE=1", "< script").keys, "107\n");
  // A line feed from a pipe counts as Enter, code 13.
  EXPECT_EQ(run_probe("\n", "PROBE_CONSOLE=1", "< script").keys, "13\n");
}

TEST(Console, KeyFromTheTerminalWithoutEchoThenModeRestored) {
  TPTEST_REQUIRE_TMUX();
  tptest::TmuxSession s;
  auto env = probe_env(s);
  env["PROBE_CONSOLE"] = "1";
  ASSERT_TRUE(s.start(SCREEN_PROBE, env, "", 80, 25, true));
  ASSERT_TRUE(s.wait_for_text("PRESS ANY KEY")) << s.capture();
  s.send_keys({"Up"});
  EXPECT_EQ(s.wait_for_exit(), 5);
  EXPECT_EQ(tptest::read_file(s.path("keys")), "18432\n");
  // An echoed Up key would leave its sequence, with [A in it, on the screen.
  EXPECT_EQ(s.capture().find("[A"), std::string::npos) << s.capture();
  tptest::expect_terminal_usable(s);
}

}  // namespace
