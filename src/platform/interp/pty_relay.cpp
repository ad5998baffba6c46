// The relayed pseudo-terminal of a program that talks to the caller.
#include "platform/interp/pty_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/call_limits.h"
#include "platform/dos/hangup.h"
#include "platform/interp/child_ending.h"
#include "platform/interp/relay_input.h"

namespace dos {
namespace {

PtyRelay::NoticeText noticeText = nullptr;

// How often the relay looks whether the program has ended.
constexpr int kPollMs = 100;
// How long a stalled connection may refuse output before it counts as lost.
constexpr int kWriteStallMs = 60000;
// What is read of the program's last output once it has ended.
constexpr int kMostDrainReads = 256;

// The connection in raw mode while the program has it: every key goes to the
// program as it comes, and nothing is echoed or translated on the way.
class RawConnection {
 public:
  RawConnection() {
    tty_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!tty_)
      return;
    struct termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawConnection() {
    if (tty_)
      tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

 private:
  bool tty_ = false;
  struct termios saved_ {};
};

// A closed connection must show as a failed write, not end the door.
class IgnorePipe {
 public:
  IgnorePipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &old_);
  }
  ~IgnorePipe() { sigaction(SIGPIPE, &old_, nullptr); }
  IgnorePipe(const IgnorePipe&) = delete;
  IgnorePipe& operator=(const IgnorePipe&) = delete;

 private:
  struct sigaction old_ {};
};

// Writes everything to the connection; false when it is gone.
bool send_to_caller(const char* data, std::size_t len) {
  while (len > 0) {
    ssize_t n = write(STDOUT_FILENO, data, len);
    if (n > 0) {
      data += n;
      len -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
      if (poll(&p, 1, kWriteStallMs) > 0)
        continue;
    }
    return false;
  }
  return true;
}

// The connection is gone: the same way out as a hang-up.
void connection_lost() {
  proc::request_hangup(SIGHUP);
}

// The warning on the caller's bottom row, the program's screen left as it is
// around it (cursor and colours saved and restored).
void show_notice(int limit, int rows) {
  std::string text = noticeText(limit);
  if (text.size() > 79)
    text.resize(79);
  std::string out =
      "\0337\033[" + std::to_string(rows) + ";1H\033[0;30;47m" + text + "\033[0m\0338";
  if (!send_to_caller(out.data(), out.size()))
    connection_lost();
}

}  // namespace

void PtyRelay::set_notice_text(NoticeText text) {
  noticeText = text;
}

PtyRelay::~PtyRelay() {
  close_program_side();
  if (master_ >= 0)
    ::close(master_);
}

int PtyRelay::open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0)
    return -1;
  char name[128];
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
    return -1;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0)
    return -1;
  struct winsize ws {};
  if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 ||
      ws.ws_row == 0) {
    ws = {};
    ws.ws_col = 80;
    ws.ws_row = 25;
  }
  rows_ = ws.ws_row;
  ioctl(slave_, TIOCSWINSZ, &ws);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return 0;
}

void PtyRelay::close_program_side() {
  if (slave_ >= 0)
    ::close(slave_);
  slave_ = -1;
}

bool PtyRelay::pass_output() {
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) {
    if (!send_to_caller(buf, static_cast<std::size_t>(n)))
      connection_lost();
    return true;
  }
  // EIO: every program has closed the terminal.
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
    outputOpen_ = false;
  return false;
}

void PtyRelay::pass_input() {
  char buf[512];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    filter_relay_input(inputState_, std::string_view(buf, static_cast<std::size_t>(n)), toProgram_);
    proc::note_activity();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
    return;
  connectionOpen_ = false;
  connection_lost();
}

void PtyRelay::pass_keys_on() {
  ssize_t n = write(master_, toProgram_.data(), toProgram_.size());
  if (n > 0)
    toProgram_.erase(0, static_cast<std::size_t>(n));
}

void PtyRelay::wait_for_events(bool ending) {
  struct pollfd fds[2];
  nfds_t count = 0;
  int inAt = -1, outAt = -1;
  if (connectionOpen_ && !ending) {
    fds[count] = {STDIN_FILENO, POLLIN, 0};
    inAt = static_cast<int>(count++);
  }
  if (outputOpen_) {
    short events = POLLIN;
    if (!toProgram_.empty() && !ending)
      events |= POLLOUT;
    fds[count] = {master_, events, 0};
    outAt = static_cast<int>(count++);
  }
  long wait = kPollMs;
  long next = proc::ms_to_next_limit(noticeText != nullptr);
  if (next >= 0 && next < wait)
    wait = next;
  if (poll(fds, count, static_cast<int>(wait)) <= 0)
    return;
  if (inAt >= 0 && fds[inAt].revents != 0)
    pass_input();
  if (outAt >= 0 && (fds[outAt].revents & POLLOUT))
    pass_keys_on();
  if (outAt >= 0 && (fds[outAt].revents & (POLLIN | POLLHUP | POLLERR)))
    pass_output();
}

int PtyRelay::relay(pid_t pid) {
  RawConnection raw;
  IgnorePipe quietPipe;
  ChildEnding ending;
  for (;;) {
    int st = 0;
    pid_t w = waitpid(pid, &st, WNOHANG | WUNTRACED);
    if (w == pid && WIFSTOPPED(st)) {
      // Nobody here could start it again: it goes on at once.
      ::kill(-pid, SIGCONT);
    } else if (w == pid) {
      for (int i = 0; i < kMostDrainReads && outputOpen_ && pass_output(); ++i) {
      }
      ending.finish();
      return child_status(st);
    } else if (w < 0 && errno != EINTR) {
      return -1;
    }
    int warning = proc::check_limits();
    if (warning != 0 && noticeText) {
      show_notice(warning, rows_);
      proc::warning_given(warning);
    }
    if (proc::hangup_signal() != 0)
      ending.begin(pid);
    ending.kill_if_overdue();
    wait_for_events(ending.begun());
  }
}

}  // namespace dos
