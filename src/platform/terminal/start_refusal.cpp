// Showing a refusal at start to a BBS caller and waiting for a key.
#include "platform/terminal/start_refusal.h"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_backend.h"

namespace kit {
namespace {

bool talks_to_caller() {
  return !headless() && bbs_terminal_named();
}

bool same_file(int a, int b) {
  struct stat sa, sb;
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino && sa.st_rdev == sb.st_rdev;
}

void write_all(const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, data, left);
    if (n <= 0)
      return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

// One key, or the end of the wait; the line in raw mode meanwhile so that a
// single key is enough and nothing is echoed.
void wait_for_key(int seconds) {
  struct termios saved {};
  bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    struct termios raw = saved;
    cfmakeraw(&raw);
    raw.c_oflag = saved.c_oflag;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, seconds * 1000) > 0) {
    char buf[64];
    (void)!read(STDIN_FILENO, buf, sizeof buf);
  }
  if (tty)
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

}  // namespace

void show_start_refusal(const std::string& message, bool onOutput) {
  if (!talks_to_caller())
    return;
  std::fflush(stdout);
  std::fflush(stderr);
  std::string text;
  if (!onOutput && !same_file(STDOUT_FILENO, STDERR_FILENO))
    text = "\r\n" + message + "\r\n";
  text += "\r\nPRESS ANY KEY\r\n";
  write_all(text);
  wait_for_key(kRefusalWaitSeconds);
}

}  // namespace kit
