// The command interpreter: parses a DOS command tail and starts the program
// directly with fork and exec, so no character of it ever reaches a shell.
#include "platform/interp/command_interpreter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/ascii_case.h"
#include "platform/dos/call_limits.h"
#include "platform/dos/drives.h"
#include "platform/dos/hangup.h"
#include "platform/dos/limit_alarm.h"
#include "platform/dos/server_drive.h"
#include "platform/dos/split_text.h"
#include "platform/interp/child_ending.h"
#include "platform/interp/foreground_handover.h"
#include "platform/interp/pty_relay.h"

namespace dos {
namespace {

void (*handoverBefore)() = nullptr;
void (*handoverAfter)() = nullptr;
bool relayChildren = false;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_null_device(const std::string& word) {
  std::string f = upper_ascii(word);
  return f == "NUL" || f == "NUL:";
}

// The program's name without a trailing .EXE, .COM or .BAT, folded.
std::string program_stem(const std::string& name) {
  std::string f = upper_ascii(name);
  // Strictly more than four characters, so a name that is just ".EXE" stays whole and no stem ends
  // up empty.
  if (f.size() > 4) {
    std::string ext = f.substr(f.size() - 4);
    if (ext == ".EXE" || ext == ".COM" || ext == ".BAT")
      f.resize(f.size() - 4);
  }
  return f;
}

bool is_runnable(const std::string& path) {
  struct stat st;
  // Directories usually carry the execute bit too, so the regular-file test is what keeps them
  // out.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// An executable in `dir` named `name` ignoring case and the DOS extensions;
// an entry equal to the name (ignoring case) is preferred.
std::string find_in_dir(const std::string& dir, const std::string& name) {
  // The root is special-cased to avoid a double slash. A runnable file with this exact spelling
  // wins without a directory scan.
  std::string exact = (dir == "/" ? "" : dir) + "/" + name;
  if (is_runnable(exact))
    return exact;
  DIR* d = ::opendir(dir.c_str());
  if (!d)
    return "";
  std::string stem = program_stem(name);
  std::string sameName;
  std::string sameStem;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry.empty() || entry[0] == '.')
      continue;
    bool same = equal_nocase(entry, name);
    // For the name "edit.exe" the stem is EDIT, so the entries "edit" and "Edit.COM" both pass
    // here.
    if (!same && program_stem(entry) != stem)
      continue;
    std::string full = (dir == "/" ? "" : dir) + "/" + entry;
    if (!is_runnable(full))
      continue;
    if (same) {
      sameName = full;
      break;
    }
    // Only the first stem match is remembered, and the scan goes on because an entry with the full
    // name may still follow.
    if (sameStem.empty())
      sameStem = full;
  }
  ::closedir(d);
  return sameName.empty() ? sameStem : sameName;
}

bool has_drive(const std::string& word) {
  return word.size() >= 2 && word[1] == ':' && upper_ascii(word[0]) >= 'A' &&
         upper_ascii(word[0]) <= 'Z';
}

std::string redirect_target(const std::string& word) {
  if (is_null_device(word))
    return "/dev/null";
  return resolve(word);
}

// Reads one word starting at `i` (blanks before it skipped); empty at the end.
std::string next_word(const std::string& s, std::size_t& i) {
  while (i < s.size() && is_blank(s[i])) ++i;
  std::size_t start = i;
  while (i < s.size() && !is_blank(s[i])) ++i;
  // At the end of the text start equals s.size(), which substr accepts, giving the empty word that
  // callers take as the end.
  return s.substr(start, i - start);
}

// Owns one descriptor, -1 meaning none, and closes it on every return path. Copying is barred
// because two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Keyboard interrupts belong to the child while it runs, as with system().
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGINT, &ign, &oldInt_);
    ::sigaction(SIGQUIT, &ign, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

// The descriptors, group and terminal of a child.
struct ChildSetup {
  int in = -1;
  int out = -1;
  int err = -1;
  // A session of its own on this terminal (the relayed one), else a
  // process group of its own.
  int ownTerminal = -1;
  // The controlling terminal whose foreground it takes, -1 none.
  int foreground = -1;
};

// Runs in the forked child: only async-signal-safe calls.
[[noreturn]] void exec_child(const char* path, char* const* argv, const ChildSetup& setup,
                             int report) {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP)
      ::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  bool failed = false;
  if (setup.ownTerminal >= 0) {
    failed = ::setsid() < 0 || ::ioctl(setup.ownTerminal, TIOCSCTTY, 0) != 0;
    for (int fd = 0; fd <= 2 && !failed; ++fd) {
      bool redirected =
          (fd == 0 && setup.in >= 0) || (fd == 1 && setup.out >= 0) || (fd == 2 && setup.err >= 0);
      failed = !redirected && ::dup2(setup.ownTerminal, fd) < 0;
    }
  } else {
    ::setpgid(0, 0);
    // Outside the terminal's foreground group, a write to the terminal
    // would stop the program where the terminal has TOSTOP set; ignored,
    // it goes on.
    if (setup.foreground >= 0)
      set_foreground(setup.foreground, ::getpid());
    else
      ::signal(SIGTTOU, SIG_IGN);
  }
  if (failed || (setup.in >= 0 && ::dup2(setup.in, 0) < 0) ||
      (setup.out >= 0 && ::dup2(setup.out, 1) < 0) ||
      (setup.err >= 0 && ::dup2(setup.err, 2) < 0)) {
    int err = errno;
    (void)!::write(report, &err, sizeof err);
    ::_exit(127);
  }
  ::execv(path, argv);
  int err = errno;
  (void)!::write(report, &err, sizeof err);
  ::_exit(127);
}

// A child left to finish after a hang-up gets `graceSeconds` more, then it
// is left to finish alone.
int wait_out_grace(pid_t pid, int graceSeconds) {
  int status = 0;
  for (int tick = 0; tick < graceSeconds * 20; ++tick) {
    pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid)
      return child_status(status);
    if (w < 0 && errno != EINTR)
      return -1;
    ::usleep(50000);
  }
  return kChildStillRunning;
}

// Waits for a child of its own process group. Once the call has ended (a
// hang-up, a limit reached while it runs), one that is let finish gets its
// grace; any other is ended with its group.
int wait_for_child(pid_t pid, const RunOptions& options) {
  ChildEnding ending;
  int status = 0;
  for (;;) {
    pid_t w;
    {
      proc::LimitAlarm alarm(false);
      w = ::waitpid(pid, &status, WUNTRACED | (ending.begun() ? WNOHANG : 0));
    }
    if (w == pid && WIFSTOPPED(status)) {
      // Stopped by a key or a read from the background: nobody here could
      // start it again, so it goes on.
      ::kill(-pid, SIGCONT);
      ::usleep(50000);
      continue;
    }
    if (w == pid)
      break;
    if (w < 0 && errno != EINTR)
      return -1;
    proc::check_limits();
    if (proc::hangup_signal() == 0)
      continue;
    if (options.ownGroup)
      return wait_out_grace(pid, options.graceSeconds);
    ending.begin(pid);
    ending.kill_if_overdue();
    if (w == 0)
      ::usleep(20000);
  }
  ending.finish();
  return child_status(status);
}

}  // namespace

bool parse_command_tail(const std::string& tail, ParsedCommand& out) {
  out = ParsedCommand{};
  std::size_t i = 0;
  while (i < tail.size() && is_blank(tail[i])) ++i;
  // No blank is needed after the switch: "/cedit a" gives the program "edit".
  if (i + 1 < tail.size() && tail[i] == '/' && upper_ascii(tail[i + 1]) == 'C')
    i += 2;
  bool haveProgram = false;
  for (;;) {
    std::string word = next_word(tail, i);
    if (word.empty())
      break;
    // Redirections count only at the start of a word: a '<' or '>' inside an
    // address or a name stays part of it.
    if (word[0] == '<' || word[0] == '>') {
      bool input = word[0] == '<';
      bool append = !input && word.size() > 1 && word[1] == '>';
      // Both ">>log" and ">> log" work: the first leaves "log" here, the second leaves nothing and
      // takes the next word.
      std::string target = word.substr(append ? 2 : 1);
      if (target.empty())
        target = next_word(tail, i);
      if (target.empty())
        return false;
      if (input) {
        out.stdinPath = target;
      } else {
        // A later redirection replaces an earlier one of the same direction, its append mode
        // included.
        out.stdoutPath = target;
        out.appendStdout = append;
      }
      continue;
    }
    // Redirections may come first: "<in sort a" gives the program "sort" with the one argument
    // "a".
    if (!haveProgram) {
      out.program = word;
      haveProgram = true;
    } else {
      out.args.push_back(word);
    }
  }
  return haveProgram;
}

std::string find_program(const std::string& word) {
  if (word.empty())
    return "";
  if (has_drive(word) || word.find_first_of("\\/") != std::string::npos) {
    std::string host = resolve(word);
    if (host.empty())
      return "";
    std::size_t cut = host.rfind('/');
    // For "/usr/bin/edit" the cut is 8, giving "/usr/bin" and "edit"; a cut of 0 means the file
    // lies in the root.
    std::string dir = cut == 0 ? "/" : host.substr(0, cut);
    return find_in_dir(dir, host.substr(cut + 1));
  }
  const char* path = std::getenv("PATH");
  if (!path)
    return "";
  for (const std::string& dir : split_text(path, ":")) {
    // Only absolute entries: the reader's current directory (a news
    // directory) must never supply a program by accident.
    if (dir.empty() || dir[0] != '/')
      continue;
    // The order of PATH counts first: a stem match in an earlier directory beats an exact name in
    // a later one.
    std::string hit = find_in_dir(dir, word);
    if (!hit.empty())
      return hit;
  }
  return "";
}

std::string map_argument(const std::string& word) {
  // A forward slash alone does not make a DOS path, so switches such as "/s" pass unchanged.
  if (!has_drive(word) && word.find('\\') == std::string::npos)
    return word;
  std::string host = resolve(word);
  return host.empty() ? word : host;
}

int run_command_tail(const std::string& tail, const RunOptions& options) {
  ParsedCommand cmd;
  if (!parse_command_tail(tail, cmd))
    return -1;
  if (options.keepOutput && is_null_device(cmd.stdoutPath))
    cmd.stdoutPath.clear();
  std::string program = find_program(cmd.program);
  if (program.empty())
    return -1;

  // An article of a server drive the program is handed is on the host
  // before it starts.
  fetch_for_program(cmd.stdinPath);
  for (const auto& a : cmd.args) fetch_for_program(a);

  Fd in;
  Fd out;
  if (!cmd.stdinPath.empty()) {
    std::string host = redirect_target(cmd.stdinPath);
    if (host.empty())
      return -1;
    in.reset(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
      return -1;
  }
  if (!cmd.stdoutPath.empty()) {
    std::string host = redirect_target(cmd.stdoutPath);
    if (host.empty())
      return -1;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (cmd.appendStdout ? O_APPEND : O_TRUNC);
    out.reset(::open(host.c_str(), flags, 0666));
    if (out.get() < 0)
      return -1;
  }

  Fd err;
  if (!options.stderrPath.empty()) {
    std::string host = resolve(options.stderrPath);
    if (host.empty())
      return -1;
    err.reset(::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (err.get() < 0)
      return -1;
  }

  std::vector<std::string> words;
  words.push_back(program.substr(program.rfind('/') + 1));
  for (const auto& a : cmd.args) words.push_back(map_argument(a));
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0)
    return -1;
  Fd readEnd(report[0]);
  Fd writeEnd(report[1]);

  // A program the caller works with is ended by a hang-up; on the relay
  // it gets a terminal of its own, else the foreground where the door has
  // it. One that is let finish stays out of the terminal's way.
  bool talks = !options.ownGroup;
  PtyRelay relay;
  bool relayed = talks && relayChildren && relay.open() == 0;
  std::fflush(nullptr);
  if (handoverBefore)
    handoverBefore();
  int result = -1;
  {
    IgnoreInterrupts quiet;
    ForegroundHandover foreground;
    ChildSetup setup{in.get(), out.get(), err.get(), relayed ? relay.program_side() : -1,
                     talks && !relayed ? foreground.tty() : -1};
    pid_t pid = ::fork();
    if (pid == 0)
      exec_child(program.c_str(), argv.data(), setup, writeEnd.get());
    if (pid > 0) {
      // Set from both sides, so that the group exists before either goes on.
      if (!relayed)
        ::setpgid(pid, pid);
      if (setup.foreground >= 0)
        foreground.give_to(pid);
      relay.close_program_side();
      writeEnd.reset();
      int execError = 0;
      ssize_t got;
      do {
        got = ::read(readEnd.get(), &execError, sizeof execError);
      } while (got < 0 && errno == EINTR);
      int status = relayed ? relay.relay(pid) : wait_for_child(pid, options);
      if (got <= 0)
        result = status;
    }
  }
  if (handoverAfter)
    handoverAfter();
  return result;
}

void set_terminal_handover(void (*before)(), void (*after)()) {
  handoverBefore = before;
  handoverAfter = after;
}

void set_relay_children(bool on) {
  relayChildren = on;
}

bool relaying_children() {
  return relayChildren;
}

}  // namespace dos
