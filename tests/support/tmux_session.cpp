// Drives tmux through its command line: one private server per session.
#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "support/run_reader.h"

namespace tptest {
namespace {

std::atomic<int> sessionCounter{0};

// Makes one shell word of any text. A single quote closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'. Quoting can be nested, which start() needs for paths
// inside a script that is itself quoted.
std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs a program with arguments (no shell), its output collected.
int run_tool(const std::vector<std::string>& argv, std::string* out) {
  // The result is the tool's exit status, 127 when it could not be run, or -1 when the pipe or
  // fork failed or a signal ended it.
  int fds[2];
  if (pipe(fds) != 0)
    return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent's write end has to go, or the read loop would never see the end of the output.
  // Reading comes before waitpid because a child with more output than the pipe holds would
  // otherwise block forever.
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out)
    *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void pause_briefly() {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

bool tools_required() {
  const char* v = std::getenv("TIDEPOOL_REQUIRE_TOOLS");
  return v && std::string(v) == "1";
}

bool TmuxSession::available() {
  std::string out;
  return run_tool({"tmux", "-V"}, &out) == 0;
}

TmuxSession::TmuxSession() {
  // Process id and counter give each session its own socket name, and so its own tmux server, even
  // when test programs run in parallel.
  socket_ = "tptest-" + std::to_string(getpid()) + "-" + std::to_string(sessionCounter++);
  dir_ = make_scratch_dir("tmux");
}

TmuxSession::~TmuxSession() {
  if (started_)
    tmux({"kill-server"});
}

int TmuxSession::tmux(std::initializer_list<std::string> args, std::string* out) {
  // Every call names the same socket, so it reaches this session's server and not one the tester
  // has open.
  std::vector<std::string> argv{"tmux", "-L", socket_, "-f", path("tmux.conf")};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_tool(argv, out);
}

bool TmuxSession::start(const std::string& command, const std::map<std::string, std::string>& env,
                        const std::string& cwd, int cols, int rows, bool keepShell) {
  // The file must exist before the first tmux call, which starts the server and reads it. With
  // remain-on-exit the pane stays after the command ends, so its last screen can still be
  // captured.
  write_file(path("tmux.conf"),
             "set -g status off\nset -g remain-on-exit on\nset -g history-limit 0\n");
  // The pane inherits the test program's environment, so these are cleared first. The exports
  // follow, which lets env set them again.
  std::string script = "unset TIDEPOOL_KEYS TIDEPOOL_SCREEN TIDEPOOL_SCREEN_ATTRS; ";
  for (const auto& [k, v] : env) script += "export " + k + "=" + quote(v) + "; ";
  // The status is written under another name and then moved, so wait_for_exit() cannot find the
  // file half written. A failed cd skips the command and its own status is recorded.
  script += "cd " + quote(cwd.empty() ? dir_ : cwd) + " && { " + command + "; }; echo $? > " +
            quote(path("status.tmp")) + "; mv " + quote(path("status.tmp")) + " " +
            quote(path("status"));
  if (keepShell)
    script += "; PS1='$ ' exec sh -i";
  int rc = tmux({"new-session", "-d", "-s", "t", "-x", std::to_string(cols), "-y",
                 std::to_string(rows), "sh -c " + quote(script)});
  started_ = rc == 0;
  return started_;
}

bool TmuxSession::honour_resize_requests() {
  // The pane's output goes through a watcher that resizes the window when it
  // sees ESC [ 8 ; rows ; cols t.
  std::string resize = "tmux -L " + socket_ + " -f " + path("tmux.conf") + " resize-window -t t";
  // Perl reads single bytes, since a request need not end in a line feed, and trims its buffer to
  // the last 16 once it passes 64. ESC [ 8 ; 50 ; 132 t becomes -x 132 -y 50.
  std::string watcher =
      "perl -e '$/ = \\1; my $b = \"\"; while (<STDIN>) { $b .= $_; "
      "if ($b =~ /\\e\\[8;(\\d+);(\\d+)t/) { system(qq(" +
      resize + " -x $2 -y $1)); $b = \"\"; } $b = substr($b, -16) if length($b) > 64; }'";
  return tmux({"pipe-pane", "-O", "-t", "t", watcher}) == 0;
}

void TmuxSession::send_keys(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) tmux({"send-keys", "-t", "t", k});
}

void TmuxSession::send_text(const std::string& text) {
  // With -l tmux looks up no key names: "Enter" arrives as five letters.
  tmux({"send-keys", "-t", "t", "-l", text});
}

bool TmuxSession::pipe_output(const std::string& file) {
  // A pane has one output pipe, which honour_resize_requests() also uses, so the two do not work
  // together on one session.
  return tmux({"pipe-pane", "-t", "t", "-o", "cat >> " + quote(file)}) == 0;
}

std::string TmuxSession::capture() {
  std::string out;
  tmux({"capture-pane", "-p", "-t", "t"}, &out);
  return out;
}

// The text has to fit on one pane row, as the capture breaks lines at the pane's width.
bool TmuxSession::wait_for_text(const std::string& text, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (capture().find(text) != std::string::npos)
      return true;
    pause_briefly();
  }
  return false;
}

int TmuxSession::wait_for_exit(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    std::string s = read_file(path("status"));
    // An empty string means the command still runs, since the finished file holds at least a
    // digit.
    if (!s.empty())
      return std::atoi(s.c_str());
    pause_briefly();
  }
  return -1;
}

void expect_terminal_usable(TmuxSession& s) {
  // Needs a session started with keepShell. The shell echoes the typed line with the sum unsolved,
  // so DONE-42 appears only once the command has run and the stty output is complete.
  s.send_text("stty -a; echo DONE-$((6*7))");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("DONE-42")) << s.capture();
  std::istringstream words(s.capture());
  std::set<std::string> flags;
  for (std::string w; words >> w;) flags.insert(w);
  // stty -a prints a mode that is off with a leading minus, so each name must be there as a whole
  // word and its minus form must not.
  for (const char* on : {"icanon", "echo", "icrnl", "isig"}) {
    EXPECT_TRUE(flags.count(on)) << on << "\n" << s.capture();
    EXPECT_FALSE(flags.count(std::string("-") + on)) << on;
  }
}

}  // namespace tptest
