// Which backend shows the screen, and every way of taking it down again:
// normal end, exit hook, signals and child programs.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/call_limits.h"
#include "platform/dos/hangup.h"
#include "platform/dos/limit_alarm.h"
#include "platform/dos/process.h"
#include "platform/interp/command_interpreter.h"
#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/terminal/key_script.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/screen_log.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_internal.h"
#include "platform/terminal/terminal_size.h"

namespace kit {
namespace {

bool up = false;
const TerminalBackend* backend = nullptr;
bool terminalUp = false;
bool suspended = false;
bool hooksInstalled = false;
volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t childRunning = 0;

void exit_hook(int status) {
  stop_screen();
  // The status as the host reports it (-2 arrives as 254).
  log_at_exit(status & 0xFF);
}

void install_exit_hook() {
  if (hooksInstalled)
    return;
  hooksInstalled = true;
  proc::add_exit_hook(exit_hook);
}

// A plain exit() that bypasses proc::end_process must not leave the terminal
// in raw mode either.
void restore_at_exit() {
  if (terminalUp)
    backend->stop();
}

void on_signal(int sig) {
  // A Ctrl+C meant for a child program is not ours.
  if (sig == SIGINT && childRunning)
    return;
  // A lost line brings more than one SIGHUP (the kernel's and the backend's
  // own): the ones after the first change nothing.
  if (sig == SIGHUP && proc::hangup_signal() == SIGHUP)
    return;
  // The call is ending already because a limit was reached: a hang-up or
  // termination now must not cut that way out short.
  if (proc::hangup_signal() < 0 && sig != SIGINT)
    return;
  if (pendingSignal != 0 || proc::hangup_signal() != 0) {
    // Second signal before the first could be handled: leave at once.
    if (terminalUp)
      backend->stop();
    _exit(128 + sig);
  }
  // A hang-up or termination ends the call as Q would: the next key read
  // takes the reader's way out, which saves the marks.
  if (sig == SIGHUP || sig == SIGTERM) {
    proc::request_hangup(sig);
    return;
  }
  pendingSignal = sig;
}

void install_signal_handlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a key wait must wake up
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &sa, nullptr);
}

void handover_before() {
  suspend_for_child();
}
void handover_after() {
  resume_after_child();
}

bool load_script(std::string& err) {
  const char* path = std::getenv("TIDEPOOL_KEYS");
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = std::string("Cannot read the key script ") + path + ": " + std::strerror(errno);
    return false;
  }
  // Read to the end directly: a script is small, and stdio would ask for
  // the file's block size and read the end twice.
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0)
      text.append(buf, static_cast<std::size_t>(n));
  }
  bool failed = n < 0;
  ::close(fd);
  if (failed) {
    err = std::string("Cannot read the key script ") + path;
    return false;
  }
  std::vector<int> keys;
  if (!parse_key_script(text, keys, err))
    return false;
  set_script_keys(std::move(keys));
  return true;
}

}  // namespace

bool headless() {
  if (script_loaded())
    return true;
  const char* keys = std::getenv("TIDEPOOL_KEYS");
  return keys && *keys;
}

int init_input(std::string& err) {
  install_exit_hook();
  install_keyboard();
  if (headless() && !script_loaded() && !load_script(err))
    return -1;
  return 0;
}

int start_screen(std::string& err) {
  if (up)
    return 0;
  if (init_input(err) != 0)
    return -1;
  if (!headless()) {
    backend = choose_terminal_backend(err);
    if (!backend || ensure_terminal_size(kCols, kRows, err, bbs_terminal_named()) != 0 ||
        backend->start(err) != 0)
      return -1;
    terminalUp = true;
    static bool atexitDone = false;
    if (!atexitDone) {
      atexitDone = true;
      std::atexit(restore_at_exit);
    }
    dos::set_terminal_handover(handover_before, handover_after);
  }
  // Headless runs end on a hang-up the same way, so that it can be tested.
  install_signal_handlers();
  up = true;
  show_screen();
  return 0;
}

bool screen_up() {
  return up;
}

void stop_screen() {
  if (terminalUp)
    backend->stop();
  terminalUp = false;
  suspended = false;
  up = false;
}

void suspend_for_child() {
  childRunning = 1;
  // A program on the terminal itself gets the caller's keys unseen: the
  // inactivity limit waits for it (a relayed one passes the keys on).
  if (terminalUp && !dos::relaying_children())
    proc::hold_idle(true);
  if (terminalUp && !suspended) {
    backend->suspend();
    suspended = true;
    // The child starts on a clean screen with the cursor home, not below
    // the rows the backend left.
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
  }
}

void resume_after_child() {
  childRunning = 0;
  proc::hold_idle(false);
  if (terminalUp && suspended) {
    backend->resume(screen());
    suspended = false;
  }
  end_if_signalled();
}

void show_screen() {
  if (terminalUp && !suspended)
    backend->draw(screen());
}

void repaint_screen() {
  if (terminalUp && !suspended)
    backend->repaint(screen());
}

void end_if_signalled() {
  if (pendingSignal != 0)
    proc::end_process(128 + pendingSignal);
}

int terminal_key() {
  while (true) {
    end_if_signalled();
    // get_key takes the hang-up once this read returns.
    if (proc::hangup_signal() != 0)
      return kEsc;
    int key;
    {
      // The wait ends at the next limit of the call, if there is one.
      proc::LimitAlarm alarm;
      key = terminalUp ? backend->get_key(screen()) : -1;
    }
    if (key >= 0)
      return key;
    end_if_signalled();
    // The terminal went away under us: the same way out as a hang-up.
    if (key == -1) {
      proc::request_hangup(SIGHUP);
      return kEsc;
    }
    // A limit reached is taken as a hang-up by get_key, a warning given.
    if (proc::check_limits() != 0 || proc::hangup_signal() != 0)
      return kNoKey;
  }
}

int headless_key() {
  if (!script_loaded()) {
    std::string err;
    if (!load_script(err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      proc::end_process(3);
    }
  }
  int key = next_script_key();
  if (key < 0) {
    std::fputs("key script exhausted\n", stderr);
    proc::end_process(3);
  }
  return key;
}

}  // namespace kit
