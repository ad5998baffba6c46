// The terminal part's key source: the script, the screen, or the plain console.
#include "platform/terminal/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kit/cp437.h"
#include "platform/kit/display.h"
#include "platform/kit/key_decode.h"
#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"
#include "platform/terminal/screen_log.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"

namespace kit {
namespace {

struct termios savedMode;
volatile sig_atomic_t modeChanged = 0;

// A signal during the console key wait must not leave the terminal without
// echo: put the mode back, then let the signal do what it would have done.
void restore_and_reraise(int sig) {
  if (modeChanged)
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  signal(sig, SIG_DFL);
  raise(sig);
}

// One byte, or -1 at the end of input; with `waitMs` >= 0 also -1 when nothing
// comes in time.
int read_byte(int waitMs) {
  if (waitMs >= 0) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0)
      return -1;
  }
  unsigned char c;
  while (true) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1)
      return c;
    if (n < 0 && errno == EINTR)
      continue;
    return -1;
  }
}

int decode_console_input(int first) {
  if (first == 27) {
    // An escape sequence follows at once; a lone Esc does not.
    std::string seq;
    int b;
    while (seq.size() < 8 && (b = read_byte(30)) >= 0) {
      seq.push_back(static_cast<char>(b));
      if (seq.size() > 1 && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '~'))
        break;
    }
    if (seq.empty())
      return 27;
    int code = key_from_escape_sequence(seq);
    return code != 0 ? code : 27;
  }
  if (first >= 0xC0) {
    // A UTF-8 character: its code page byte when there is one.
    int n = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    char32_t cp = static_cast<char32_t>(first & (0x3F >> n));
    for (int i = 0; i < n; ++i) {
      int b = read_byte(30);
      if (b < 0 || (b & 0xC0) != 0x80)
        return first;
      cp = (cp << 6) | static_cast<char32_t>(b & 0x3F);
    }
    int byte = unicode_to_cp437(cp);
    return byte > 0 ? byte : first;
  }
  if (first >= 0x80)
    return first;
  return key_from_char(static_cast<char32_t>(first));
}

int console_key() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (!isatty(STDIN_FILENO)) {
    int b = read_byte(-1);
    if (b < 0)
      return 0;
    if (b == 127)
      return kBackspace;
    if (b == '\n')
      return kEnter;
    return b;
  }
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0)
    return 0;
  struct termios raw = savedMode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  struct sigaction sa, oldHup, oldTerm, oldInt;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = restore_and_reraise;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, &oldHup);
  sigaction(SIGTERM, &sa, &oldTerm);
  sigaction(SIGINT, &sa, &oldInt);
  modeChanged = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int first = read_byte(-1);
  int key = first < 0 ? 0 : decode_console_input(first);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  modeChanged = 0;
  sigaction(SIGHUP, &oldHup, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  return key;
}

// One key from the script, the screen or the console, its screen-log block
// written first.
int next_key() {
  if (headless()) {
    int key = headless_key();
    log_before_key();
    return key;
  }
  log_before_key();
  if (screen_up())
    return terminal_key();
  return console_key();
}

}  // namespace

void install_keyboard() {
  set_key_source(keyboard_key);
  Display display;
  display.up = screen_up;
  display.refresh = show_screen;
  set_display(display);
}

int keyboard_key() {
  // Ctrl-L repaints whatever screen or box is up and is read past here, so
  // that no menu, form or box takes it for its own key.
  while (true) {
    int key = next_key();
    if (key != kCtrlL || !screen_up())
      return key;
    repaint_screen();
  }
}

}  // namespace kit
