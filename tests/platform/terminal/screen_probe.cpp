// A tiny program on the kit's backends for the terminal tests: a bordered
// window with a text, keys logged until "q", then status 7.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/process.h"
#include "platform/kit/key_source.h"
#include "platform/kit/window.h"
#include "platform/terminal/terminal.h"

namespace {

void append(const char* var, const std::string& text) {
  const char* path = std::getenv(var);
  if (!path)
    return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

// "c" runs a child that waits for a line, with the terminal handed over.
void run_child() {
  kit::suspend_for_child();
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", "echo CHILD-RUNNING; read line; echo got $line", nullptr);
    _exit(127);
  }
  int status = 0;
  if (pid > 0)
    waitpid(pid, &status, 0);
  kit::resume_after_child();
}

}  // namespace

int main() {
  std::string err;
  if (kit::init_input(err) != 0) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 2;
  }
  // PROBE_CONSOLE: one key read on the plain console, before any screen.
  if (std::getenv("PROBE_CONSOLE")) {
    std::printf("PRESS ANY KEY");
    append("PROBE_KEYS", std::to_string(kit::get_key()) + "\n");
    proc::end_process(5);
  }
  if (kit::start_screen(err) != 0) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 2;
  }
  append("PROBE_PID", std::to_string(getpid()) + "\n");
  kit::Window w(5, 20, 10, 59);
  w.set_title(" PROBE ", 15);
  w.set_text_attr(0x1F);
  w.show();
  w.write_centered(1, "tidepool screen probe");
  w.write(3, 1,
          "\x81"
          "ber \xB1 \xDB",
          0x4E);
  kit::park_cursor();
  while (true) {
    int key = kit::get_key();
    append("PROBE_KEYS", std::to_string(key) + "\n");
    if (key == 'q')
      break;
    if (key == 'c')
      run_child();
  }
  proc::end_process(7);
}
