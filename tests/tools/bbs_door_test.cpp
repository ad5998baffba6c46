// The demo BBS as a BBS package runs the door: on a pseudo-terminal with the
// ANSI-BBS backend, the package signalling only the door and keeping the
// terminal open. A hang-up ends the viewer and the editor with the door
// within a few seconds, leaving no process behind, the marks saved and the
// caller's saved text kept; keys typed into the editor arrive as a terminal
// sends them; the time left and the inactivity limit end the call by
// themselves and are warned of; a refusal at start waits on the caller's
// screen.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

namespace {

#define REQUIRE_PROGRAM(name)                                      \
  do {                                                             \
    if (std::system("command -v " name " >/dev/null 2>&1") != 0) { \
      if (tptest::tools_required())                                \
        FAIL() << name << " is not installed";                     \
      GTEST_SKIP() << name << " is not installed";                 \
    }                                                              \
  } while (0)

std::string demo_site(const std::string& tag) {
  std::string site = tptest::make_scratch_dir(tag) + "/site";
  std::string cmd = std::string("'") + TIDEPOOL_SOURCE_DIR + "/tools/prepare_demo_site.sh' '" +
                    site + "' '" + TIDEPOOL_BUILD_DIR + "/tools/build_tables'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return site;
}

std::vector<std::string> door(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TIDEPOOL_BINARY, "c:\\tidepool.cfg"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}
const std::vector<std::string> kDemoCaller = {"demo", "1", "100", "Demo", "Caller"};

// DOOR.SYS (52 lines) for the demo caller, with `seconds` left.
std::string door_sys(long seconds) {
  std::vector<std::string> lines = {"COM1:",
                                    "57600",
                                    "8",
                                    "1",
                                    "57600",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "Demo Caller",
                                    "Anywhere",
                                    "555-0100",
                                    "555-0101",
                                    "NOPE",
                                    "100",
                                    "3",
                                    "01/02/26",
                                    std::to_string(seconds),
                                    std::to_string(seconds / 60),
                                    "GR",
                                    "25",
                                    "N",
                                    "1",
                                    "1",
                                    "01/01/99",
                                    "1",
                                    "Z",
                                    "0",
                                    "0",
                                    "0",
                                    "999999",
                                    "01/01/80",
                                    "X:\\MAIN\\",
                                    "X:\\GEN\\",
                                    "Sysop",
                                    "demo",
                                    "00:05",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "7",
                                    "10",
                                    "07/07/90",
                                    "12:00",
                                    "12:00",
                                    "9999",
                                    "0",
                                    "0",
                                    "0",
                                    "None",
                                    "0",
                                    "0"};
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Makes the test the parent of every process the door leaves behind: after
// the door has ended, those still there are its orphans.
class Orphans {
 public:
  Orphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Orphans() {
    for (pid_t pid : left()) kill(pid, SIGKILL);
    reap();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  Orphans(const Orphans&) = delete;
  Orphans& operator=(const Orphans&) = delete;

  // The test's children that are still running (not zombies).
  std::vector<pid_t> left() const {
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    while (struct dirent* e = proc ? readdir(proc) : nullptr) {
      pid_t pid = std::atoi(e->d_name);
      if (pid <= 0)
        continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      size_t close = line.rfind(')');
      if (close == std::string::npos)
        continue;
      char state = 0;
      long ppid = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
          ppid == getpid() && state != 'Z')
        pids.push_back(pid);
    }
    if (proc)
      closedir(proc);
    return pids;
  }
  // True once none is left, waiting at most a few seconds for them to go.
  bool none_left() {
    for (int i = 0; i < 50 && !left().empty(); ++i) usleep(100000);
    reap();
    return left().empty();
  }

 private:
  static void reap() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
};

// The door on a pseudo-terminal with the ANSI-BBS backend and a screen log.
struct Door {
  std::string site;
  std::string log;
  tptest::PtySession pty;

  explicit Door(const std::string& tag) : site(demo_site(tag)) {
    log = tptest::make_scratch_dir(tag + "-log") + "/screen.log";
  }
  bool start(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
    env.emplace("TIDEPOOL_TERMINAL", "ansi");
    env.emplace("TIDEPOOL_DRIVES", "C=" + site);
    env.emplace("TIDEPOOL_SCREEN", log);
    // The demo's RNEWS and RMAIL first, as a BBS would put its own.
    env.emplace("PATH", site + "/bin:" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin"));
    return pty.start(door(args), env, site);
  }
  // Waits until the door has logged the screen for key n and the output has
  // settled.
  bool wait_for_key(size_t n) {
    bool waiting =
        pty.pump_until([&] { return count_of(tptest::read_file(log), "--- key ") >= n; });
    pty.pump_until_quiet(300);
    return waiting;
  }
  bool wait_for_output(const std::string& text, size_t from = 0, int timeoutMs = 15000) {
    return pty.pump_until([&] { return pty.output().find(text, from) != std::string::npos; },
                          timeoutMs);
  }
  std::string join() const { return tptest::read_file(site + "/waffle/user/demo/join"); }
  std::string home() const { return site + "/waffle/user/demo"; }
};

// Temporary files of the reader and the editor's saves in the caller's
// directory.
std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.find("$$$") != std::string::npos || name.find(".save") != std::string::npos)
      names.push_back(name);
  }
  return names;
}

TEST(BbsDoor, HangUpWhileTheViewerRunsEndsItWithTheDoor) {
  REQUIRE_PROGRAM("less");
  Orphans orphans;
  Door d("door-viewer");
  ASSERT_TRUE(d.start(kDemoCaller));
  ASSERT_TRUE(d.wait_for_key(1));
  d.pty.send("\r");  // comp.lang.c, articles 4 to 8 new
  ASSERT_TRUE(d.wait_for_key(2));
  size_t before = d.pty.output().size();
  d.pty.send("\r");  // article 4 in less
  ASSERT_TRUE(d.wait_for_output("fseek to the end", before)) << d.pty.output().substr(before);

  auto hungUp = Clock::now();
  kill(d.pty.pid(), SIGHUP);
  EXPECT_EQ(d.pty.wait_for_exit(30000), 128 + SIGHUP);
  EXPECT_LT(Clock::now() - hungUp, std::chrono::seconds(15));
  EXPECT_TRUE(orphans.none_left()) << orphans.left().size() << " processes left";
  EXPECT_NE(d.join().find("comp.lang.c 4\r\n"), std::string::npos) << d.join();
  EXPECT_TRUE(temporaries(d.home()).empty());
}

// The caller writes two lines, Enter sent as CR NUL, saves them and types
// on; the hang-up ends nano and the door, and what was saved is kept.
TEST(BbsDoor, HangUpWhileTheEditorRunsKeepsTheSavedText) {
  REQUIRE_PROGRAM("nano");
  Orphans orphans;
  Door d("door-editor");
  ASSERT_TRUE(d.start(kDemoCaller));
  ASSERT_TRUE(d.wait_for_key(1));
  d.pty.send("\033[H");  // alt.test, the first entry
  ASSERT_TRUE(d.wait_for_key(2));
  d.pty.send("P");
  ASSERT_TRUE(d.wait_for_key(3));
  d.pty.send("\r");  // the group as offered
  ASSERT_TRUE(d.wait_for_key(4));
  size_t before = d.pty.output().size();
  d.pty.send("Hello from a BBS\r\0"s);
  ASSERT_TRUE(d.wait_for_output("^X", before)) << d.pty.output().substr(before);
  d.pty.pump_until_quiet(500);
  d.pty.send("First line\r\0Second line"s);
  d.pty.pump_until_quiet(500);
  before = d.pty.output().size();
  d.pty.send("\x0f");  // Ctrl+O: write the file
  ASSERT_TRUE(d.wait_for_output("File Name to Write", before)) << d.pty.output().substr(before);
  before = d.pty.output().size();
  d.pty.send("\r\0"s);
  ASSERT_TRUE(d.wait_for_output("Wrote", before)) << d.pty.output().substr(before);
  d.pty.send(" and more");
  d.pty.pump_until_quiet(500);

  auto hungUp = Clock::now();
  kill(d.pty.pid(), SIGHUP);
  EXPECT_EQ(d.pty.wait_for_exit(30000), 128 + SIGHUP);
  EXPECT_LT(Clock::now() - hungUp, std::chrono::seconds(15));
  EXPECT_TRUE(orphans.none_left()) << orphans.left().size() << " processes left";
  // Kept once, as the posting code keeps a text the hang-up stopped.
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(d.home())) {
    std::string name = e.path().filename().string();
    if (name.rfind("DRAFT.", 0) == 0 || name.rfind("UNSENT.", 0) == 0)
      kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  std::string text = tptest::read_file(d.home() + "/" + kept[0]);
  EXPECT_NE(text.find("First line\r\nSecond line\r\n"), std::string::npos) << kept[0] << text;
  EXPECT_TRUE(temporaries(d.home()).empty());
}

// Ten seconds left in the drop file, or five seconds without a key: the call
// ends by itself after its message, the open group's marks saved, status 0.
TEST(BbsDoor, TimeLeftAndInactivityEndTheCallByThemselves) {
  struct Case {
    std::string what;
    bool drop;
    std::map<std::string, std::string> env;
    std::string message;
  } cases[] = {
      {"time left", true, {}, "!!! YOUR TIME IS UP: THE DOOR ENDS !!!"},
      {"inactivity", false, {{"TIDEPOOL_IDLE", "5"}}, "!!! NO KEY FOR TOO LONG: THE DOOR ENDS !!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Door d("door-" + c.what.substr(0, 4));
    std::string drop = d.site + "/node1/DOOR.SYS";
    fs::create_directories(d.site + "/node1");
    tptest::write_file(drop, door_sys(10));
    auto started = Clock::now();
    ASSERT_TRUE(d.start(c.drop ? std::vector<std::string>{"--drop", drop} : kDemoCaller, c.env));
    ASSERT_TRUE(d.wait_for_key(1));
    d.pty.send("\r");  // comp.lang.c
    ASSERT_TRUE(d.wait_for_key(2));
    d.pty.send("R");  // its page marked read
    ASSERT_TRUE(d.wait_for_key(3));
    EXPECT_EQ(d.pty.wait_for_exit(60000), 0);
    EXPECT_GE(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_NE(d.pty.output().find(c.message), std::string::npos);
    EXPECT_NE(d.join().find("comp.lang.c 8\r\n"), std::string::npos) << d.join();
  }
}

// Keys typed into the viewer keep the call going past the inactivity limit;
// once they stop, the limit ends the call with the viewer open.
TEST(BbsDoor, KeysTypedIntoTheViewerCountAsActivity) {
  REQUIRE_PROGRAM("less");
  Door d("door-active");
  ASSERT_TRUE(d.start(kDemoCaller, {{"TIDEPOOL_IDLE", "4"}}));
  ASSERT_TRUE(d.wait_for_key(1));
  d.pty.send("\r");
  ASSERT_TRUE(d.wait_for_key(2));
  size_t before = d.pty.output().size();
  d.pty.send("\r");
  ASSERT_TRUE(d.wait_for_output("fseek to the end", before));
  auto typing = Clock::now();
  while (Clock::now() - typing < std::chrono::seconds(8)) {
    d.pty.send("k");  // a line back in less
    EXPECT_EQ(d.pty.wait_for_exit(1000), -1) << "ended while the caller typed";
  }
  EXPECT_EQ(d.pty.wait_for_exit(30000), 0);
  EXPECT_NE(d.pty.output().find("!!! NO KEY FOR TOO LONG: THE DOOR ENDS !!!"), std::string::npos);
  EXPECT_NE(d.join().find("comp.lang.c 4\r\n"), std::string::npos) << d.join();
}

// A minute before the end: a box over the list, or, while the viewer has
// the screen, a line on the caller's bottom row.
TEST(BbsDoor, LimitsAreWarnedOfAMinuteBefore) {
  REQUIRE_PROGRAM("less");
  {
    // No key for two seconds of a limit of 62: the box, which a key takes
    // away again.
    Door d("door-warn-box");
    const std::string box = "!!! NO KEY FOR A WHILE: WITHOUT ONE THE DOOR ENDS IN A MINUTE !!!";
    auto started = Clock::now();
    ASSERT_TRUE(d.start(kDemoCaller, {{"TIDEPOOL_IDLE", "62"}}));
    ASSERT_TRUE(d.pty.pump_until(
        [&] { return tptest::read_file(d.log).find(box) != std::string::npos; }, 30000));
    EXPECT_GE(Clock::now() - started, std::chrono::seconds(2));
    d.pty.pump_until_quiet(300);
    size_t keys = count_of(tptest::read_file(d.log), "--- key ");
    d.pty.send(" ");
    ASSERT_TRUE(d.wait_for_key(keys + 1));
    std::vector<tptest::ScreenShot> screens = tptest::parse_screen_log(tptest::read_file(d.log));
    EXPECT_FALSE(screens.back().contains("NO KEY")) << screens.back().dump();
    EXPECT_TRUE(screens.back().contains("Groups")) << screens.back().dump();
    d.pty.send("x");
    EXPECT_EQ(d.pty.wait_for_exit(), 0);
  }
  {
    // 75 seconds left: the warning comes while the caller reads in less.
    Door d("door-warn-line");
    std::string drop = d.site + "/DOOR.SYS";
    tptest::write_file(drop, door_sys(75));
    ASSERT_TRUE(d.start({"--drop", drop}));
    ASSERT_TRUE(d.wait_for_key(1));
    d.pty.send("\r");
    ASSERT_TRUE(d.wait_for_key(2));
    size_t before = d.pty.output().size();
    d.pty.send("\r");
    ASSERT_TRUE(d.wait_for_output("fseek to the end", before));
    EXPECT_TRUE(d.wait_for_output(
        " ONE MINUTE OF YOUR TIME IS LEFT: SAVE YOUR TEXT, THEN THE DOOR ENDS ", before, 60000));
    d.pty.send("q");
    ASSERT_TRUE(d.wait_for_key(3));
    d.pty.send("x");
    EXPECT_EQ(d.pty.wait_for_exit(), 0);
    EXPECT_EQ(count_of(d.pty.output(), "ONE MINUTE"), 1u);
  }
}

// Refused at start: the message stays on the caller's screen until a key
// comes, then the door ends.
TEST(BbsDoor, RefusalAtStartWaitsForAKey) {
  struct Case {
    std::vector<std::string> args;
    int rows;
    std::string message;
  } cases[] = {
      {{"a b", "1", "100"}, 25, "!!! LOGIN NAME NOT USABLE AS USER DIRECTORY !!!"},
      {kDemoCaller, 24,
       "The terminal is 80 x 24; the screen needs at least 80 x 25. Set your terminal program to "
       "80 columns and 25 lines (not 24) and call again."},
  };
  for (const Case& c : cases) {
    std::string site = demo_site("door-refusal");
    tptest::PtySession pty;
    ASSERT_TRUE(pty.start(door(c.args),
                          {{"TIDEPOOL_TERMINAL", "ansi"}, {"TIDEPOOL_DRIVES", "C=" + site}}, site,
                          80, c.rows));
    ASSERT_TRUE(pty.pump_until([&] {
      return pty.output().find("PRESS ANY KEY") != std::string::npos;
    })) << pty.output();
    EXPECT_EQ(count_of(pty.output(), c.message), 1u) << pty.output();
    EXPECT_EQ(pty.wait_for_exit(2000), -1) << "ended without waiting";
    pty.send("x");
    EXPECT_EQ(pty.wait_for_exit(), 254);
  }
}

}  // namespace
