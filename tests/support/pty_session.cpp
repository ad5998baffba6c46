// Runs a program on a pseudo-terminal with forkpty.
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace tptest {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a child on a pseudo-terminal and collects what it writes in out_. start() forks and keeps
// the master side, and send() writes to it. No thread reads in the background: output arrives only
// while one of the pump calls or wait_for_exit() runs read_some(). A pid_ of -1 means there is no
// child to reap, and a master_ of -1 that the terminal is gone.
int remaining_ms(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0)
    close(master_);
}

bool PtySession::start(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& env, const std::string& cwd,
                       int cols, int rows) {
  std::vector<std::string> envStrings;
  for (const char* keep : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* v = std::getenv(keep))
      envStrings.push_back(std::string(keep) + "=" + v);
  }
  for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0)
    return false;
  // A failed chdir or execve shows only as exit status 126 or 127, since start() has returned true
  // by then. execve does not search PATH, so argv[0] must be a path.
  if (pid_ == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
      _exit(126);
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (auto& e : envStrings) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  return true;
}

void PtySession::send(const std::string& bytes) {
  size_t at = 0;
  while (master_ >= 0 && at < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + at, bytes.size() - at);
    if (n <= 0)
      return;
    at += static_cast<size_t>(n);
  }
}

// Bytes written to the slave side come out at the master just like the program's own. O_NOCTTY
// keeps this terminal from becoming the test's controlling one.
bool PtySession::write_to_screen(const std::string& bytes) {
  if (master_ < 0)
    return false;
  const char* name = ptsname(master_);
  int fd = name ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0)
    return false;
  size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0)
      break;
    at += static_cast<size_t>(n);
  }
  close(fd);
  return at == bytes.size();
}

bool PtySession::read_some(int waitMs) {
  if (master_ < 0)
    return false;
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0)
    return false;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0)
    return false;  // EIO: the child's side is closed
  out_.append(buf, static_cast<size_t>(n));
  return true;
}

bool PtySession::pump_until(const std::function<bool()>& done, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() >= end)
      return false;
    // After hang_up() read_some() returns at once, so this pause keeps the loop from spinning.
    if (!read_some(20) && master_ < 0)
      poll(nullptr, 0, 20);
  }
  return true;
}

void PtySession::pump_until_quiet(int quietMs, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end && read_some(quietMs)) {
  }
}

// Reads while it waits, because a child blocked on a full terminal buffer would never exit. A
// later call returns the stored status.
int PtySession::wait_for_exit(int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid_ > 0) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
      break;
    }
    if (remaining_ms(end) == 0)
      return -1;
    if (!read_some(20))
      poll(nullptr, 0, 5);
  }
  // Output written just before the exit may still be in the terminal.
  while (read_some(0)) {
  }
  return status_;
}

void PtySession::hang_up() {
  if (master_ >= 0)
    close(master_);
  // Marks the descriptor as closed, so that the destructor does not close a reused number.
  master_ = -1;
}

}  // namespace tptest
