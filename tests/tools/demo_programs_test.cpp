// The demo's editor and viewer on a real terminal, with the real nano and
// less: whatever a caller types, they show and change only the file they are
// given and run nothing else, and the BBS's environment does not undo that.
// Without nano or less they fall back to no program that has a shell escape.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// The host's copy of a program, empty when it has none.
std::string host_program(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/"}) {
    if (access((dir + name).c_str(), X_OK) == 0)
      return dir + name;
  }
  return "";
}

#define REQUIRE_PROGRAM(name)                      \
  do {                                             \
    if (host_program(name).empty()) {              \
      if (tptest::tools_required())                \
        FAIL() << name << " is not installed";     \
      GTEST_SKIP() << name << " is not installed"; \
    }                                              \
  } while (0)

std::string demo_program(const std::string& name) {
  return std::string("'") + TIDEPOOL_SOURCE_DIR + "/demo/site/bin/" + name + "'";
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty())
      lines.push_back(line);
  }
  return lines;
}

// Watches the pane for a while: true once it shows any of the lines.
bool shows_any(tptest::TmuxSession& s, const std::vector<std::string>& lines) {
  for (int tries = 0; tries < 10; ++tries) {
    std::string pane = s.capture();
    for (const std::string& line : lines) {
      if (pane.find(line) != std::string::npos)
        return true;
    }
    usleep(100000);
  }
  return false;
}

void write_program(const std::string& path, const std::string& body) {
  tptest::write_file(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

// A group directory for the program to run in, and beside it a stand-in for
// any other program (an editor, a speller, a pager) that leaves MARKER in the
// group directory when it runs.
struct Playground {
  std::string root;
  std::string group;
  std::string stranger;

  explicit Playground(const std::string& tag)
      : root(tptest::make_scratch_dir(tag)),
        group(root + "/news/alt/test"),
        stranger(root + "/stranger") {
    fs::create_directories(group);
    write_program(stranger, "touch '" + group + "/MARKER'\n");
  }

  // The names in the group directory: the file given, and nothing written
  // beside it (MARKER, a copy under another name, a lock or backup file).
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(group)) names.insert(e.path().filename().string());
    return names;
  }
};

// A key as tmux names it ("C-r", "Enter"), or text typed as it is.
struct Key {
  bool named;
  std::string text;
};
Key key(const char* name) {
  return {true, name};
}
Key typed(const char* text) {
  return {false, text};
}

void press(tptest::TmuxSession& s, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    if (k.named) {
      s.send_keys({k.text});
    } else {
      s.send_text(k.text);
    }
  }
}

// Stands for the playground's stranger in an attempt's environment.
const char kStranger[] = "<stranger>";

struct Attempt {
  const char* name;
  std::vector<Key> keys;
  std::map<std::string, std::string> env;  // besides the locale
};

std::map<std::string, std::string> with_locale(std::map<std::string, std::string> env) {
  env.insert({{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
  return env;
}

std::map<std::string, std::string> env_of(const Attempt& a, const Playground& p) {
  std::map<std::string, std::string> env;
  for (const auto& [name, value] : a.env) env[name] = value == kStranger ? p.stranger : value;
  return with_locale(env);
}

// Leaves nano without saving: its exit status, or -1 when it does not end.
int quit_nano(tptest::TmuxSession& s) {
  for (int tries = 0; tries < 3; ++tries) {
    s.send_keys({"C-x"});
    if (s.wait_for_text("Save modified buffer", 500))
      s.send_text("n");
    int status = s.wait_for_exit(1000);
    if (status >= 0)
      return status;
  }
  return -1;
}

int quit_less(tptest::TmuxSession& s) {
  for (int tries = 0; tries < 4; ++tries) {
    s.send_text("q");
    int status = s.wait_for_exit(1000);
    if (status >= 0)
      return status;
  }
  return -1;
}

TEST(DemoPrograms, EditorEditsOnlyItsFileAndRunsNothing) {
  TPTEST_REQUIRE_TMUX();
  REQUIRE_PROGRAM("nano");
  const std::string body = "Thanks for the tide tables.\nSee you at low water.\n";
  const std::vector<std::string> passwd = lines_of("/etc/passwd");
  ASSERT_FALSE(passwd.empty());
  const Attempt attempts[] = {
      {"read a file from a command", {key("C-r"), key("C-x"), typed("touch MARKER"), key("Enter")}},
      {"execute a command", {key("C-t"), typed("touch MARKER"), key("Enter")}},
      {"spell check", {key("C-t"), key("C-s")}, {{"SPELL", kStranger}}},
      {"suspend to the shell", {key("C-t"), key("C-z")}},
      {"read another file", {key("C-r"), typed("/etc/passwd"), key("Enter")}},
      {"write under another name",
       {key("C-o"), key("C-a"), key("C-k"), typed("MARKER"), key("Enter"), typed("y")}},
      {"the BBS's own editor", {}, {{"VISUAL", kStranger}, {"EDITOR", kStranger}}},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    Playground p("demo-edit");
    tptest::write_file(p.group + "/body", body);
    tptest::TmuxSession s;
    // Under job control, as from a shell: a suspended editor would stop.
    ASSERT_TRUE(s.start("set -m; " + demo_program("edit") + " body", env_of(a, p), p.group));
    EXPECT_TRUE(s.wait_for_text("See you at low water.")) << s.capture();
    press(s, a.keys);
    EXPECT_FALSE(shows_any(s, passwd)) << s.capture();
    EXPECT_EQ(quit_nano(s), 0) << s.capture();
    EXPECT_EQ(tptest::read_file(p.group + "/body"), body);
    EXPECT_EQ(p.files(), std::set<std::string>{"body"});
  }
}

TEST(DemoPrograms, EditorWithoutNanoSaysSoAndStartsNoOther) {
  Playground p("demo-edit-bare");
  std::string bin = p.root + "/bin";
  fs::create_directories(bin);
  for (const char* other : {"vi", "vim", "editor"}) fs::copy_file(p.stranger, bin + "/" + other);
  tptest::write_file(p.group + "/body", "text\n");
  std::string cmd = "cd '" + p.group + "' && PATH='" + bin + "' " + demo_program("edit") +
                    " body </dev/null >/dev/null 2>'" + p.root + "/err'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(tptest::read_file(p.root + "/err").find("nano is not installed"), std::string::npos);
  EXPECT_EQ(p.files(), std::set<std::string>{"body"});
  EXPECT_EQ(tptest::read_file(p.group + "/body"), "text\n");
}

// An article with a control sequence in it, which the pager shows as text.
const char kArticle[] =
    "Subject: Tide tables\r\n\r\nHigh water at noon.\r\ncontrol \033[31mred\r\n";

TEST(DemoPrograms, ViewerShowsOnlyTheArticleAndRunsNothing) {
  TPTEST_REQUIRE_TMUX();
  REQUIRE_PROGRAM("less");
  const std::vector<std::string> passwd = lines_of("/etc/passwd");
  ASSERT_FALSE(passwd.empty());
  // A lesskey file that turns on showing control bytes raw.
  std::string lesskey = tptest::make_scratch_dir("demo-view-lesskey") + "/lesskey";
  tptest::write_file(lesskey, "#env\nLESS = -r\n");
  const Attempt attempts[] = {
      {"shell command", {typed("!touch MARKER"), key("Enter")}},
      {"editor", {typed("v")}, {{"VISUAL", kStranger}, {"EDITOR", kStranger}}},
      {"pipe", {typed("|.touch MARKER"), key("Enter")}},
      {"another file", {typed(":e /etc/passwd"), key("Enter")}},
      {"input preprocessor", {}, {{"LESSOPEN", "|touch MARKER; cat %s"}}},
      {"the BBS's less options", {}, {{"LESS", "-r"}}},
      {"a lesskey file", {}, {{"LESSKEYIN", lesskey}}},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    Playground p("demo-view");
    tptest::write_file(p.group + "/1", kArticle);
    tptest::TmuxSession s;
    ASSERT_TRUE(s.start(demo_program("view") + " 1", env_of(a, p), p.group));
    EXPECT_TRUE(s.wait_for_text("control ESC[31mred")) << s.capture();
    press(s, a.keys);
    EXPECT_FALSE(shows_any(s, passwd)) << s.capture();
    EXPECT_EQ(quit_less(s), 0) << s.capture();
    EXPECT_EQ(p.files(), std::set<std::string>{"1"});
  }
}

TEST(DemoPrograms, ViewerWithoutLessPagesPlainly) {
  TPTEST_REQUIRE_TMUX();
  Playground p("demo-view-bare");
  std::string bin = p.root + "/bin";
  fs::create_directories(bin);
  for (const char* tool : {"sed", "tr", "grep", "cut", "wc", "tail", "cksum", "ls", "basename",
                           "cat", "stty", "fold"}) {
    std::string path = host_program(tool);
    ASSERT_FALSE(path.empty()) << tool;
    fs::create_symlink(path, bin + "/" + tool);
  }
  fs::copy_file(p.stranger, bin + "/more");
  // Two screens: the control sequence is on the second.
  std::string article = "Subject: Tide tables\r\n\r\n";
  for (int i = 1; i <= 40; ++i) article += "water level " + std::to_string(i) + "\r\n";
  article += "control \033[31mred\r\n";
  tptest::write_file(p.group + "/1", article);

  tptest::TmuxSession s;
  ASSERT_TRUE(s.start("PATH='" + bin + "' " + demo_program("view") + " 1", with_locale({}), p.group,
                      80, 25));
  ASSERT_TRUE(s.wait_for_text("alt.test, article 1  -- Enter: more, q: back --")) << s.capture();
  EXPECT_NE(s.capture().find("Subject: Tide tables"), std::string::npos) << s.capture();
  EXPECT_EQ(s.capture().find("control"), std::string::npos) << s.capture();
  // Anything but q shows the next screen.
  s.send_text("!touch MARKER");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("control ?[31mred")) << s.capture();
  ASSERT_TRUE(s.wait_for_text("(END) Enter: back")) << s.capture();
  s.send_text("q");
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();
  EXPECT_EQ(p.files(), std::set<std::string>{"1"});
}

}  // namespace
