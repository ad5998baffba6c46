// Asking the terminal for the screen's size: most terminals open at 80 x 24,
// and most emulators honour the xterm resize request.
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace kit {
namespace {

// Long enough for an emulator and its window manager, short enough that a
// terminal that ignores the request is not a noticeable wait.
constexpr int kWaitMs = 1000;
constexpr int kPollMs = 20;

bool measure(int& cols, int& rows) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void write_all(const char* text, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, text, n);
    if (w <= 0)
      return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace

std::string terminal_too_small_message(int cols, int rows, bool bbsCaller) {
  std::string size = "The terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
                     "; the screen needs at least 80 x 25. ";
  if (bbsCaller)
    return size + "Set your terminal program to 80 columns and 25 lines (not 24) and call again.";
  return size +
         "Make the window larger (in tmux: tmux resize-window -x 80 -y 25) and start again; "
         "calling in to a BBS, set your terminal program to 80 columns and 25 lines (not 24) and "
         "call again.";
}

int ensure_terminal_size(int cols, int rows, std::string& err, bool bbsCaller) {
  int haveCols = 0, haveRows = 0;
  if (!measure(haveCols, haveRows) || (haveCols >= cols && haveRows >= rows))
    return 0;
  // Never narrower or lower than the terminal already is.
  char request[32];
  int n = std::snprintf(request, sizeof request, "\033[8;%d;%dt", haveRows > rows ? haveRows : rows,
                        haveCols > cols ? haveCols : cols);
  write_all(request, static_cast<std::size_t>(n));
  for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    if (measure(haveCols, haveRows) && haveCols >= cols && haveRows >= rows)
      return 0;
  }
  err = terminal_too_small_message(haveCols, haveRows, bbsCaller);
  return -1;
}

}  // namespace kit
