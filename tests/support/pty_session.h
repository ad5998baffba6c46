// A program on a pseudo-terminal, as a caller's connection would carry it:
// bytes in, every byte it writes collected, exit status back.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tptest {

class PtySession {
 public:
  PtySession() = default;
  ~PtySession();  // kills a child that still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Runs argv on a new terminal of cols x rows in `cwd`, with a clean
  // environment (PATH, HOME and the sanitizer settings kept) plus `env`.
  bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& cwd, int cols = 80, int rows = 25);

  void send(const std::string& bytes);
  // Writes onto the terminal's screen from outside the program, as another
  // program or line noise would; the bytes join output().
  bool write_to_screen(const std::string& bytes);
  // Collects output until `done` holds (checked between reads); false when
  // it never does within the time.
  bool pump_until(const std::function<bool()>& done, int timeoutMs = 15000);
  // Collects output until none came for `quietMs`.
  void pump_until_quiet(int quietMs, int timeoutMs = 15000);
  // Collects output until the child ends; its status (128 + signal for a
  // signal), or -1 on timeout.
  int wait_for_exit(int timeoutMs = 15000);
  // Hangs up: the terminal's far side goes away.
  void hang_up();

  const std::string& output() const { return out_; }
  // The program's process id while it runs.
  pid_t pid() const { return pid_; }

 private:
  // Reads what arrives within `waitMs`; false when nothing did.
  bool read_some(int waitMs);

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string out_;
};

}  // namespace tptest
