// The caller's connection as an ANSI-BBS terminal: raw CP437 bytes with ANSI
// cursor, erase and colour sequences out, BBS terminal keys in. End of input
// or a failed write is a lost carrier and ends the run as a hang-up.
#include "platform/terminal/terminal_ansi.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/dos/hangup.h"
#include "platform/interp/command_interpreter.h"
#include "platform/terminal/ansi_key_decoder.h"
#include "platform/terminal/ansi_screen_writer.h"
#include "platform/terminal/terminal_size.h"

namespace kit {
namespace {

// How long a lone ESC waits for the rest of a sequence on a slow line.
constexpr int kEscWaitMs = 250;
// How long a stalled connection may refuse output before it counts as lost.
constexpr int kWriteStallMs = 60000;

constexpr char kTakeOver[] = "\033[?7l";
constexpr char kGiveBack[] = "\033[0m\033[?7h\033[?25h\033[25;1H\r\n";
constexpr char kBeforeChild[] = "\033[0;37;40m\033[2J\033[H\033[?7h\033[?25h";
// Before a repaint: line noise may have left a scroll region, insert or
// origin mode, or autowrap behind.
constexpr char kRepaint[] = "\033[r\033[4l\033[?6l\033[?7l";

// The connection and what we changed on it; the destructor puts it back.
class AnsiConnection {
 public:
  ~AnsiConnection() { stop(); }

  int start(std::string& err);
  void stop();
  void draw(const ScreenModel& model);
  void repaint(const ScreenModel& model);
  int get_key(const ScreenModel& model);
  void suspend();
  void resume(const ScreenModel& model);

 private:
  void take_line();
  void give_line();
  bool send(const char* data, size_t len);
  void lost();
  int read_more();

  bool up_ = false;
  bool suspended_ = false;
  bool lost_ = false;
  bool tty_ = false;
  struct termios saved_ {};
  struct sigaction oldPipe_ {};
  AnsiShown shown_;
  AnsiKeyState keyState_;
  std::deque<int> keys_;
};

// Made when the backend is first used: a run on another backend neither
// builds its key queue nor has its screen copy among the static data that
// every start touches.
AnsiConnection& connection() {
  static std::unique_ptr<AnsiConnection> instance;
  if (!instance)
    instance = std::make_unique<AnsiConnection>();
  return *instance;
}

bool small_terminal(int& cols, int& rows) {
  struct winsize ws {};
  if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)
    return false;  // a line without a size is taken as the 80 x 25 of a BBS terminal
  cols = ws.ws_col;
  rows = ws.ws_row;
  return cols < kCols || rows < kRows;
}

void AnsiConnection::take_line() {
  if (tty_) {
    struct termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  // A closed connection must show as a failed write, not end the process.
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, &oldPipe_);
}

void AnsiConnection::give_line() {
  if (tty_)
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  sigaction(SIGPIPE, &oldPipe_, nullptr);
}

int AnsiConnection::start(std::string& err) {
  if (up_)
    return 0;
  // What the console phase wrote must reach the caller before the screen.
  std::fflush(stdout);
  tty_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
  int cols = 0, rows = 0;
  if (small_terminal(cols, rows)) {
    // Ask for the size (xterm's window-size sequence), give it a moment.
    static const char kResize[] = "\033[8;25;80t";
    send(kResize, sizeof kResize - 1);
    for (int i = 0; i < 10 && small_terminal(cols, rows); ++i) poll(nullptr, 0, 50);
    if (small_terminal(cols, rows)) {
      err = terminal_too_small_message(cols, rows, true);
      return -1;
    }
  }
  take_line();
  up_ = true;
  suspended_ = false;
  shown_ = AnsiShown{};
  send(kTakeOver, sizeof kTakeOver - 1);
  // The viewer and the editor reach the caller through the door too.
  dos::set_relay_children(true);
  return 0;
}

void AnsiConnection::stop() {
  if (!up_)
    return;
  dos::set_relay_children(false);
  if (!lost_)
    send(kGiveBack, sizeof kGiveBack - 1);
  if (!suspended_)
    give_line();
  up_ = false;
  suspended_ = false;
}

bool AnsiConnection::send(const char* data, size_t len) {
  if (lost_)
    return false;
  while (len > 0) {
    ssize_t n = write(STDOUT_FILENO, data, len);
    if (n > 0) {
      data += n;
      len -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
      if (poll(&p, 1, kWriteStallMs) > 0)
        continue;
    }
    lost();
    return false;
  }
  return true;
}

void AnsiConnection::lost() {
  if (lost_)
    return;
  lost_ = true;
  // The caller is gone: the same way out as a hang-up signal, taken by the
  // key read that follows.
  proc::request_hangup(SIGHUP);
}

void AnsiConnection::draw(const ScreenModel& model) {
  if (!up_ || suspended_ || lost_)
    return;
  std::string out;
  ansi_render(shown_, model, out);
  if (!out.empty())
    send(out.data(), out.size());
}

void AnsiConnection::repaint(const ScreenModel& model) {
  if (!up_ || suspended_ || lost_)
    return;
  send(kRepaint, sizeof kRepaint - 1);
  // Nothing of what was sent is trusted: the draw clears and sends it all.
  shown_ = AnsiShown{};
  draw(model);
}

// Reads what the connection has: 1 when bytes came, 0 when the ESC wait ran
// out, -2 on a signal or a lost connection.
int AnsiConnection::read_more() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  int r = poll(&p, 1, ansi_esc_waiting(keyState_) ? kEscWaitMs : -1);
  if (r == 0) {
    std::vector<int> got;
    ansi_decode_timeout(keyState_, got);
    keys_.insert(keys_.end(), got.begin(), got.end());
    return 0;
  }
  if (r < 0) {
    if (errno != EINTR)
      lost();
    return -2;
  }
  char buf[256];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
    return errno == EINTR ? -2 : 1;
  if (n <= 0) {
    lost();
    return -2;
  }
  std::vector<int> got;
  ansi_decode_keys(keyState_, std::string_view(buf, static_cast<size_t>(n)), got);
  keys_.insert(keys_.end(), got.begin(), got.end());
  return 1;
}

int AnsiConnection::get_key(const ScreenModel& model) {
  if (!up_ || lost_)
    return lost_ ? -2 : -1;
  draw(model);
  while (keys_.empty()) {
    if (read_more() == -2)
      return -2;
  }
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void AnsiConnection::suspend() {
  if (!up_ || suspended_)
    return;
  send(kBeforeChild, sizeof kBeforeChild - 1);
  give_line();
  suspended_ = true;
}

void AnsiConnection::resume(const ScreenModel& model) {
  if (!up_ || !suspended_)
    return;
  take_line();
  suspended_ = false;
  shown_ = AnsiShown{};
  send(kTakeOver, sizeof kTakeOver - 1);
  draw(model);
}

}  // namespace

int ansi_start(std::string& err) {
  return connection().start(err);
}
void ansi_stop() {
  connection().stop();
}
void ansi_draw(const ScreenModel& model) {
  connection().draw(model);
}
void ansi_repaint(const ScreenModel& model) {
  connection().repaint(model);
}
int ansi_get_key(const ScreenModel& model) {
  return connection().get_key(model);
}
void ansi_suspend() {
  connection().suspend();
}
void ansi_resume(const ScreenModel& model) {
  connection().resume(model);
}

}  // namespace kit
