// A program run in a detached tmux session of a fixed size, for tests of the
// real terminal backend: keys in, pane text out, exit status back.
#pragma once

#include <map>
#include <string>

namespace tptest {

// True when TIDEPOOL_REQUIRE_TOOLS=1: a missing tool fails a test instead of
// skipping it.
bool tools_required();

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();  // kills the session and its private server
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool available();

  // Runs `command` through sh in a new session of cols x rows, with `env`
  // added, in `cwd` (empty: the scratch directory). With keepShell an
  // interactive sh takes over the pane once the command has ended.
  bool start(const std::string& command, const std::map<std::string, std::string>& env = {},
             const std::string& cwd = "", int cols = 80, int rows = 25, bool keepShell = false);

  // Makes the pane behave like a terminal emulator that honours the xterm
  // window-size request: the window takes the size the program asks for.
  // Call it before the program writes the request (see start's command).
  bool honour_resize_requests();

  // tmux key names ("Enter", "Up", "C-Home", "F1"), each one key.
  void send_keys(std::initializer_list<std::string> keys);
  // Literal text.
  void send_text(const std::string& text);

  // From now on every byte the pane's program writes is appended to `file`.
  bool pipe_output(const std::string& file);

  // The pane's text, one line per row.
  std::string capture();
  // Waits (bounded) until the pane shows the text; false when it never does.
  bool wait_for_text(const std::string& text, int timeoutMs = 10000);
  // Waits (bounded) for the command to end; its exit status, or -1.
  int wait_for_exit(int timeoutMs = 10000);

  // A file in the session's scratch directory.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  int tmux(std::initializer_list<std::string> args, std::string* out = nullptr);

  std::string socket_;
  std::string dir_;
  bool started_ = false;
};

// Checks that the shell in the pane is back in the terminal's normal mode
// (line editing, echo, signals) after the program under test ended.
void expect_terminal_usable(TmuxSession& s);

}  // namespace tptest

// Skips the test when tmux is missing, or fails it when tools are required.
#define TPTEST_REQUIRE_TMUX()                  \
  do {                                         \
    if (!::tptest::TmuxSession::available()) { \
      if (::tptest::tools_required())          \
        FAIL() << "tmux is not installed";     \
      GTEST_SKIP() << "tmux is not installed"; \
    }                                          \
  } while (0)
