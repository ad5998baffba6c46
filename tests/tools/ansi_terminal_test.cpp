// The demo BBS in the ANSI-BBS mode: what a caller's terminal makes of the
// bytes (played into pyte) is the screen of the headless run of the same
// keys; a closed connection is a hang-up; inside tmux the stream is CP437.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/pyte_screen.h"
#include "support/run_reader.h"
#include "support/tmux_session.h"

using namespace std::string_literals;

namespace {

std::string demo_site(const std::string& tag) {
  std::string site = tptest::make_scratch_dir(tag) + "/site";
  std::string cmd = std::string("'") + TIDEPOOL_SOURCE_DIR + "/tools/prepare_demo_site.sh' '" +
                    site + "' '" + TIDEPOOL_BUILD_DIR + "/tools/build_tables'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return site;
}

const std::vector<std::string> kDemoArgs = {
    "c:\\tidepool.cfg", "demo", "1", "100", "Demo", "Caller"};

std::vector<std::string> demo_argv() {
  std::vector<std::string> argv{TIDEPOOL_BINARY};
  argv.insert(argv.end(), kDemoArgs.begin(), kDemoArgs.end());
  return argv;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One key: as the key script names it, and as a BBS terminal sends it.
struct Step {
  std::string script;
  std::string bytes;
};

void expect_same_screen(const tptest::PyteScreen& shown, const tptest::ScreenShot& model,
                        const std::string& what) {
  ASSERT_EQ(shown.rows.size(), 25u) << what;
  ASSERT_EQ(shown.attrs.size(), 25u) << what;
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(shown.rows[r], model.text(r)) << what << ", row " << r << "\n" << model.dump();
    EXPECT_EQ(shown.attrs[r], model.attrs[r]) << what << ", row " << r;
  }
  bool parked =
      model.cursorRow < 0 || model.cursorRow >= 25 || model.cursorCol < 0 || model.cursorCol >= 80;
  std::string cursor =
      parked ? "cursor hidden"
             : "cursor " + std::to_string(model.cursorRow) + " " + std::to_string(model.cursorCol);
  EXPECT_EQ(shown.cursor, cursor) << what;
}

TEST(AnsiTerminal, CallersTerminalShowsTheScreensOfTheHeadlessRun) {
  TPTEST_REQUIRE_PYTE();
  // The group list, its help, a message box, an article list and its help.
  const std::vector<Step> steps = {
      {"?", "?"}, {"x", "x"},           {"<Up>", "\033[A"},  {"<Enter>", "\r\0"s},
      {"x", "x"}, {"<Down>", "\033OB"}, {"<Enter>", "\r\n"}, {"?", "?"},
      {" ", " "}, {"x", "x"},
  };
  std::string script;
  for (const Step& s : steps) script += s.script;

  std::string headlessSite = demo_site("ansi-headless");
  tptest::RunOptions opt;
  opt.args = kDemoArgs;
  opt.keys = script;
  opt.env = {{"TIDEPOOL_DRIVES", "C=" + headlessSite}};
  opt.cwd = headlessSite;
  opt.attrs = true;
  tptest::RunResult headless = tptest::run_reader(opt);
  ASSERT_EQ(headless.status, 0) << headless.err;
  ASSERT_EQ(headless.screens.size(), steps.size() + 1);
  ASSERT_TRUE(headless.screens[4].contains("NO NEWS ARE GOOD NEWS")) << headless.screens[4].dump();

  // The same keys from a caller: no TERM, no UTF-8 locale.
  std::string site = demo_site("ansi-pty");
  std::string scratch = tptest::make_scratch_dir("ansi-pty-log");
  std::string log = scratch + "/screen.log";
  tptest::PtySession pty;
  ASSERT_TRUE(pty.start(demo_argv(),
                        {{"TIDEPOOL_TERMINAL", "ansi"},
                         {"TIDEPOOL_DRIVES", "C=" + site},
                         {"TIDEPOOL_SCREEN", log},
                         {"TIDEPOOL_SCREEN_ATTRS", "1"}},
                        site));
  std::vector<size_t> offsets;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The reader has logged its screen and waits for this key: once the
    // output has settled, the terminal shows that screen.
    ASSERT_TRUE(pty.pump_until([&] { return count_of(tptest::read_file(log), "--- key ") > i; }))
        << "key " << i + 1;
    pty.pump_until_quiet(300);
    offsets.push_back(pty.output().size());
    pty.send(steps[i].bytes);
  }
  ASSERT_EQ(pty.wait_for_exit(), 0);

  std::vector<tptest::PyteScreen> shown = tptest::pyte_screens(pty.output(), offsets);
  ASSERT_EQ(shown.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    expect_same_screen(shown[i], headless.screens[i], "before key " + std::to_string(i + 1));
  }
  // Only what changed goes out: the help closing redraws less than it opened.
  EXPECT_LT(offsets[2] - offsets[1], offsets[1] - offsets[0]);
}

// Noise lands on the caller's screen in a message box and in the article
// list, colours, a scroll region and insert mode among it: Ctrl-L brings the
// headless run's screen back, and the box does not take it as its key.
TEST(AnsiTerminal, CtrlLRepaintsOverLineNoise) {
  TPTEST_REQUIRE_PYTE();
  struct NoisyStep {
    Step key;
    bool noiseFirst;  // written onto the screen before the key is sent
  };
  const std::vector<NoisyStep> steps = {
      {{"<Up>", "\033[A"}, false}, {{"<Enter>", "\r"}, false},    {{"<Ctrl-L>", "\f"}, true},
      {{"x", "x"}, false},         {{"<Down>", "\033[B"}, false}, {{"<Enter>", "\r"}, false},
      {{"<Ctrl-L>", "\f"}, true},  {{"x", "x"}, false},
  };
  const std::string noise = "\033[2J\033[5;10H\033[1;31;44mNOISE }{@#\r\n+++ATH0\033[3;20r\033[4h";
  std::string script;
  for (const NoisyStep& s : steps) script += s.key.script;

  std::string headlessSite = demo_site("ansi-noise-headless");
  tptest::RunOptions opt;
  opt.args = kDemoArgs;
  opt.keys = script;
  opt.env = {{"TIDEPOOL_DRIVES", "C=" + headlessSite}};
  opt.cwd = headlessSite;
  opt.attrs = true;
  tptest::RunResult headless = tptest::run_reader(opt);
  ASSERT_EQ(headless.status, 0) << headless.err;
  ASSERT_EQ(headless.screens.size(), steps.size() + 1);
  ASSERT_TRUE(headless.screens[2].contains("NO NEWS ARE GOOD NEWS")) << headless.screens[2].dump();
  ASSERT_TRUE(headless.screens[3].contains("NO NEWS ARE GOOD NEWS")) << headless.screens[3].dump();
  ASSERT_TRUE(headless.screens[7].contains("Mode: VIEW")) << headless.screens[7].dump();

  std::string site = demo_site("ansi-noise-pty");
  std::string log = tptest::make_scratch_dir("ansi-noise-log") + "/screen.log";
  tptest::PtySession pty;
  ASSERT_TRUE(pty.start(demo_argv(),
                        {{"TIDEPOOL_TERMINAL", "ansi"},
                         {"TIDEPOOL_DRIVES", "C=" + site},
                         {"TIDEPOOL_SCREEN", log},
                         {"TIDEPOOL_SCREEN_ATTRS", "1"}},
                        site));
  std::vector<size_t> offsets;
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(pty.pump_until([&] { return count_of(tptest::read_file(log), "--- key ") > i; }))
        << "key " << i + 1;
    pty.pump_until_quiet(300);
    if (steps[i].noiseFirst) {
      ASSERT_TRUE(pty.write_to_screen(noise));
      pty.pump_until([&] { return pty.output().ends_with(noise); });
    }
    offsets.push_back(pty.output().size());
    pty.send(steps[i].key.bytes);
  }
  ASSERT_EQ(pty.wait_for_exit(), 0);

  std::vector<tptest::PyteScreen> shown = tptest::pyte_screens(pty.output(), offsets);
  ASSERT_EQ(shown.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string what = "before key " + std::to_string(i + 1);
    if (steps[i].noiseFirst) {
      bool noisy = false;
      for (int r = 0; r < 25 && r < static_cast<int>(shown[i].rows.size()); ++r)
        noisy = noisy || shown[i].rows[r] != headless.screens[i].text(r);
      EXPECT_TRUE(noisy) << what << ": the noise is on the screen";
      continue;
    }
    expect_same_screen(shown[i], headless.screens[i], what);
  }
}

TEST(AnsiTerminal, ViewerGetsTheConnectionAndTheListComesBack) {
  TPTEST_REQUIRE_PYTE();
  std::string site = demo_site("ansi-viewer");
  std::string log = tptest::make_scratch_dir("ansi-viewer-log") + "/screen.log";
  tptest::PtySession pty;
  ASSERT_TRUE(pty.start(demo_argv(),
                        {{"TIDEPOOL_TERMINAL", "ansi"},
                         {"TIDEPOOL_DRIVES", "C=" + site},
                         {"TIDEPOOL_SCREEN", log},
                         {"TIDEPOOL_SCREEN_ATTRS", "1"}},
                        site));
  auto wait_for_key = [&](size_t n) {
    bool waiting =
        pty.pump_until([&] { return count_of(tptest::read_file(log), "--- key ") >= n; });
    pty.pump_until_quiet(300);
    return waiting;
  };
  ASSERT_TRUE(wait_for_key(1));
  pty.send("\r");  // comp.lang.c
  ASSERT_TRUE(wait_for_key(2));
  size_t beforeViewer = pty.output().size();
  pty.send("\r");  // the first article, through the demo's pager
  ASSERT_TRUE(pty.pump_until([&] {
    return pty.output().find("fseek to the end", beforeViewer) != std::string::npos;
  })) << pty.output().substr(beforeViewer);
  // The pager got a cleared screen with the cursor at home.
  std::string handOver = pty.output().substr(beforeViewer);
  EXPECT_NE(handOver.find("\033[2J\033[H"), std::string::npos);
  EXPECT_LT(handOver.find("\033[2J\033[H"), handOver.find("fseek to the end"));
  pty.send("q");
  ASSERT_TRUE(wait_for_key(3));
  size_t back = pty.output().size();
  pty.send("x");
  ASSERT_EQ(pty.wait_for_exit(), 0);

  // The list is drawn again in full, the article marked read.
  std::vector<tptest::ScreenShot> model = tptest::parse_screen_log(tptest::read_file(log));
  ASSERT_GE(model.size(), 3u);
  ASSERT_TRUE(model[2].contains("R <W Q Hinz")) << model[2].dump();
  std::vector<tptest::PyteScreen> shown = tptest::pyte_screens(pty.output(), {back});
  ASSERT_EQ(shown.size(), 1u);
  expect_same_screen(shown[0], model[2], "after the pager");
}

TEST(AnsiTerminal, UnknownTerminalNameIsRefusedWithAMessage) {
  std::string site = demo_site("ansi-name");
  tptest::PtySession pty;
  ASSERT_TRUE(pty.start(demo_argv(),
                        {{"TIDEPOOL_TERMINAL", "vt52"}, {"TIDEPOOL_DRIVES", "C=" + site}}, site));
  EXPECT_EQ(pty.wait_for_exit(), 254);
  EXPECT_NE(pty.output().find("TIDEPOOL_TERMINAL is \"vt52\"; it must be ncurses or ansi."),
            std::string::npos)
      << pty.output();
}

TEST(AnsiTerminal, EndOfTheConnectionIsAHangUp) {
  std::string site = demo_site("ansi-carrier");
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (chdir(site.c_str()) != 0)
      _exit(126);
    setenv("TIDEPOOL_TERMINAL", "ansi", 1);
    setenv("TIDEPOOL_DRIVES", ("C=" + site).c_str(), 1);
    unsetenv("TERM");
    unsetenv("TIDEPOOL_KEYS");
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    std::vector<std::string> argv = demo_argv();
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // The group list arrives; the caller opens comp.lang.c (articles 4 to 8
  // above the mark 3), marks the page read with R, then the line drops.
  std::string seen;
  char buf[4096];
  ssize_t n;
  auto wait_for = [&](const std::string& text) {
    while (seen.find(text) == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
      seen.append(buf, static_cast<size_t>(n));
    return seen.find(text) != std::string::npos;
  };
  ASSERT_TRUE(wait_for("Groups"));
  ASSERT_EQ(write(in[1], "\r", 1), 1);
  ASSERT_TRUE(wait_for("Group: COMP.LANG.C"));
  ASSERT_EQ(write(in[1], "R", 1), 1);
  close(in[1]);
  while (read(out[0], buf, sizeof buf) > 0) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  // The open group's marks were saved as Q saves them.
  std::string join = tptest::read_file(site + "/waffle/user/demo/join");
  EXPECT_NE(join.find("comp.lang.c 8\r\n"), std::string::npos) << join;
}

TEST(AnsiTerminal, DemoInTmuxSendsCp437BoxBytesAndNoUtf8) {
  TPTEST_REQUIRE_TMUX();
  std::string site = demo_site("ansi-tmux");
  tptest::TmuxSession s;
  // The reader starts once the pane's output is being collected.
  std::string go = s.path("go"), stream = s.path("stream");
  std::string command = "while [ ! -e '" + go + "' ]; do sleep 0.05; done; '" + TIDEPOOL_BINARY +
                        "' 'c:\\tidepool.cfg' demo 1 100 Demo Caller";
  ASSERT_TRUE(s.start(command, {{"TIDEPOOL_TERMINAL", "ansi"}, {"TIDEPOOL_DRIVES", "C=" + site}},
                      site, 80, 25, true));
  ASSERT_TRUE(s.pipe_output(stream));
  tptest::write_file(go, "");
  ASSERT_TRUE(s.wait_for_text("Groups")) << s.capture();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Group: COMP.LANG.C")) << s.capture();
  s.send_text("x");
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();
  tptest::expect_terminal_usable(s);

  std::string bytes = tptest::read_file(stream);
  EXPECT_NE(bytes.find("\xC9\xCD\xCD"), std::string::npos);  // the list's top left corner
  EXPECT_NE(bytes.find("\xBA"), std::string::npos);
  // No box drawing, block or other glyph in its UTF-8 form.
  for (const char* utf8 : {"\xE2\x94", "\xE2\x95", "\xE2\x96", "\xE2\x97", "\xE2\x99"}) {
    EXPECT_EQ(bytes.find(utf8), std::string::npos) << "UTF-8 lead " << utf8;
  }
}

}  // namespace
