// Runs the reader binary as a child with a key script and parses its log.
#include "support/run_reader.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace tptest {
namespace {

// Runs the reader as a child process and turns its screen log into ScreenShot records.
// start_reader() writes the key script to a new scratch directory, forks and hands the child to a
// ReaderProcess; finish() waits for it, then reads its output files and parses the log;
// run_reader() does both in one call. Rows are held as code points, so that a column number counts
// characters and not UTF-8 bytes, and are turned back into UTF-8 for comparing and printing.
std::u32string utf8_to_u32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1f;
      n = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0f;
      n = 3;
    } else {
      cp = c & 0x07;
      n = 4;
    }
    // The second test stops a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The lead byte tells the length and each further byte carries six bits: U+2588 becomes e2 96 88.
std::string u32_to_utf8(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

// Tells apart the directories made by one process; the process id in the name tells apart tests
// running side by side.
std::atomic<int> scratchCounter{0};

}  // namespace

// A negative len takes the rest of the row; a row or column past the end gives an empty text.
std::string ScreenShot::text(int row, int col, int len) const {
  if (row < 0 || row >= static_cast<int>(rows.size()))
    return "";
  const std::u32string& r = rows[row];
  if (col >= static_cast<int>(r.size()))
    return "";
  return u32_to_utf8(len < 0 ? r.substr(col) : r.substr(col, len));
}

// Each cell takes two hex digits: column 3 is read from digits 6 and 7, and "1f" gives 31. Without
// logged attributes the answer is -1.
int ScreenShot::attr(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(attrs.size()))
    return -1;
  const std::string& a = attrs[row];
  if (col * 2 + 2 > static_cast<int>(a.size()))
    return -1;
  return std::stoi(a.substr(col * 2, 2), nullptr, 16);
}

bool ScreenShot::contains(const std::string& utf8) const {
  for (const auto& r : rows) {
    if (u32_to_utf8(r).find(utf8) != std::string::npos)
      return true;
  }
  return false;
}

std::string ScreenShot::dump() const {
  std::string out = header + "\n";
  for (const auto& r : rows) out += u32_to_utf8(r) + "\n";
  return out;
}

// An empty log is recorded as a test failure, and the static blank shot gives the caller a valid
// reference to go on with.
const ScreenShot& RunResult::last() const {
  static const ScreenShot none;
  if (screens.empty()) {
    ADD_FAILURE() << "the screen log is empty\n" << err;
    return none;
  }
  return screens.back();
}

const ScreenShot& RunResult::before_key(int n) const {
  static const ScreenShot none;
  const std::string header = "--- key " + std::to_string(n) + " ---";
  for (const auto& s : screens) {
    if (s.header == header)
      return s;
  }
  ADD_FAILURE() << "no screen before key " << n << "\n" << err;
  return none;
}

// The pointer leads into screens, so it holds only as long as this result does.
const ScreenShot* RunResult::find(const std::string& utf8) const {
  for (const auto& s : screens) {
    if (s.contains(utf8))
      return &s;
  }
  return nullptr;
}

// A shot is a header, a cursor line, up to 25 text rows and perhaps 25 attribute rows. Lines
// outside a shot are skipped, and a log that breaks off within the text rows still yields the rows
// it has.
std::vector<ScreenShot> parse_screen_log(const std::string& text) {
  std::vector<ScreenShot> shots;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) != 0)
      continue;
    ScreenShot shot;
    shot.header = line;
    if (!std::getline(in, line))
      break;
    std::sscanf(line.c_str(), "cursor %d %d", &shot.cursorRow, &shot.cursorCol);
    for (int r = 0; r < 25 && std::getline(in, line); ++r) shot.rows.push_back(utf8_to_u32(line));
    // Attribute rows follow when they were asked for: 160 hex digits each.
    std::streampos mark = in.tellg();
    std::string peek;
    // One line must be read to tell the two cases apart: 80 cells of two digits make 160, while
    // the next shot's header fails the test.
    if (std::getline(in, peek) && peek.size() == 160 &&
        peek.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      shot.attrs.push_back(peek);
      for (int r = 1; r < 25 && std::getline(in, line); ++r) shot.attrs.push_back(line);
    } else {
      // Reading at the end of the log sets the fail bit, and seekg does nothing until it is
      // cleared. Going back keeps the next header for the outer loop.
      in.clear();
      in.seekg(mark);
    }
    shots.push_back(std::move(shot));
  }
  return shots;
}

std::string make_scratch_dir(const std::string& tag) {
  fs::path base = fs::path(TIDEPOOL_BUILD_DIR) / "test-scratch";
  fs::create_directories(base);
  std::string name = tag + "-" + std::to_string(getpid()) + "-" + std::to_string(scratchCounter++);
  fs::path dir = base / name;
  // Process ids come round again, so an earlier run may have left a directory of this name.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// A file that cannot be opened reads as empty, so a reader that ended before writing its log
// yields no screens.
std::string read_file(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& hostPath, const std::string& data) {
  fs::path p(hostPath);
  if (p.has_parent_path())
    fs::create_directories(p.parent_path());
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out << data;
}

ReaderProcess start_reader(const RunOptions& options) {
  ReaderProcess child;
  std::string scratch = make_scratch_dir("run");
  std::string keysPath = scratch + "/keys.txt";
  child.screenPath_ = scratch + "/screen.log";
  child.outPath_ = scratch + "/stdout.txt";
  child.errPath_ = scratch + "/stderr.txt";
  child.timeoutSeconds_ = options.timeoutSeconds;
  write_file(keysPath, options.keys);

  std::vector<std::string> env;
  for (const char* keep : {"PATH", "HOME", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    // A value the test gives wins: getenv would find the first of two.
    if (options.env.count(keep))
      continue;
    if (const char* v = std::getenv(keep))
      env.push_back(std::string(keep) + "=" + v);
  }
  env.push_back("TIDEPOOL_KEYS=" + keysPath);
  env.push_back("TIDEPOOL_SCREEN=" + child.screenPath_);
  if (options.attrs)
    env.push_back("TIDEPOOL_SCREEN_ATTRS=1");
  for (const auto& [k, v] : options.env) env.push_back(k + "=" + v);

  // Another user writes the screen log here.
  const passwd* as = options.user.empty() ? nullptr : getpwnam(options.user.c_str());
  if (as != nullptr)
    (void)!chown(scratch.c_str(), as->pw_uid, as->pw_gid);

  std::vector<std::string> argv{options.program.empty() ? TIDEPOOL_BINARY : options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  // These pointers lead into argv and env, which must stay unchanged until execve.
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, as a door has: a test's hang-up of the caller's
    // group reaches the reader and its children, never the test.
    setpgid(0, 0);
    // The keys come from the script file, so standard input is empty.
    int in = open("/dev/null", O_RDONLY);
    // Opened before the change of user, so the test's own rights apply to these two files.
    int out = open(child.outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(child.errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The groups are set before setuid, which gives up the right to change them. An unknown user
    // ends here with 125, apart from 126 for the directory and 127 for the program.
    if (!options.user.empty() && (as == nullptr || initgroups(as->pw_name, as->pw_gid) != 0 ||
                                  setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0))
      _exit(125);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
      _exit(126);
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  child.pid_ = pid;
  child.started_ = std::chrono::steady_clock::now();
  return child;
}

// The source is left with -1, or its destructor would kill the child just handed over.
ReaderProcess::ReaderProcess(ReaderProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      timeoutSeconds_(other.timeoutSeconds_),
      started_(other.started_),
      screenPath_(std::move(other.screenPath_)),
      outPath_(std::move(other.outPath_)),
      errPath_(std::move(other.errPath_)) {}

// Reached with a live child when a test returns before finish(); SIGKILL cannot be ignored, so the
// wait ends.
ReaderProcess::~ReaderProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

RunResult ReaderProcess::finish() {
  RunResult result;
  if (pid_ <= 0)
    return result;
  int status = 0;
  // Counted from the start of the child, so time the test spends before calling finish() is used
  // up too.
  auto deadline = started_ + std::chrono::seconds(timeoutSeconds_);
  while (true) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_)
      break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The child is reaped: a second finish() returns an empty result and the destructor signals
  // nobody.
  pid_ = -1;
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // The shell's way of reporting a signal: SIGKILL, number 9, gives 137, which a timeout shows
    // as well, with timedOut set.
    result.status = 128 + WTERMSIG(status);
  }
  result.out = read_file(outPath_);
  result.err = read_file(errPath_);
  result.screens = parse_screen_log(read_file(screenPath_));
  return result;
}

RunResult run_reader(const RunOptions& options) {
  return start_reader(options).finish();
}

}  // namespace tptest
