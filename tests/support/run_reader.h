// Runs the built tidepool binary headless and reads back its screen log.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace tptest {

// One block of the screen log.
struct ScreenShot {
  std::string header;  // "--- key 3 ---" or "--- exit 0 ---"
  int cursorRow = 0;
  int cursorCol = 0;
  std::vector<std::u32string> rows;  // 25 rows of 80 characters
  std::vector<std::string> attrs;    // 25 rows of 160 hex digits, when logged

  // UTF-8 text of `len` cells from (row, col); len -1: to the row's end.
  std::string text(int row, int col = 0, int len = -1) const;
  // Attribute of a cell (needs attrs).
  int attr(int row, int col) const;
  bool contains(const std::string& utf8) const;
  // The whole screen, rows joined by line feeds (for failure messages).
  std::string dump() const;
};

struct RunResult {
  int status = -1;  // exit status as the host reports it (254 for -2)
  bool timedOut = false;
  std::string out;
  std::string err;
  std::vector<ScreenShot> screens;

  // The last block (the exit block after a normal end); with an empty log a
  // failure and an empty screen.
  const ScreenShot& last() const;
  // The block written while key n (from 1) was awaited; when there is none a
  // failure and an empty screen.
  const ScreenShot& before_key(int n) const;
  // The first screen that contains the text, or nullptr.
  const ScreenShot* find(const std::string& utf8) const;
};

struct RunOptions {
  std::vector<std::string> args;           // after the program name
  std::string keys;                        // key script text
  std::map<std::string, std::string> env;  // added to a clean environment
  std::string cwd;                         // host directory to start in
  bool attrs = false;                      // log attributes too
  int timeoutSeconds = 60;
  std::string program;  // empty: the built tidepool
  std::string user;     // run as this user (the test being root)
};

// A reader started in the background, for tests that run two at once or
// signal one; a child still running when it goes is killed.
class ReaderProcess {
 public:
  ReaderProcess() = default;
  ReaderProcess(ReaderProcess&& other) noexcept;
  ReaderProcess& operator=(ReaderProcess&&) = delete;
  ~ReaderProcess();

  pid_t pid() const { return pid_; }
  // Waits for the end (killing the child after the timeout) and reads back
  // its output and screen log.
  RunResult finish();

 private:
  friend ReaderProcess start_reader(const RunOptions& options);
  pid_t pid_ = -1;
  int timeoutSeconds_ = 60;
  std::chrono::steady_clock::time_point started_;
  std::string screenPath_, outPath_, errPath_;
};

// Starts the binary with TIDEPOOL_KEYS and TIDEPOOL_SCREEN set to files in a
// scratch directory.
ReaderProcess start_reader(const RunOptions& options);
// start_reader, then finish.
RunResult run_reader(const RunOptions& options);

// Parses a screen log file's text.
std::vector<ScreenShot> parse_screen_log(const std::string& text);

// A fresh empty directory under the build tree's scratch area.
std::string make_scratch_dir(const std::string& tag);

std::string read_file(const std::string& hostPath);
void write_file(const std::string& hostPath, const std::string& data);

}  // namespace tptest
