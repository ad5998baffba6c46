// Starts a program with posix_spawn and waits for it.
#include "inn/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Runs a program to its end with a file as standard input and gathers its standard error through a
// pipe. run_child opens both, spawns the program, gives up its own write end, reads to end of file
// and only then collects the exit status. Fd and SpawnActions release what they hold on each
// return path.
extern char** environ;

namespace inn {
namespace {

// Owns one descriptor, with -1 for none. Copying is barred because two owners would close the same
// number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0)
      close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&a_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&a_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &a_; }

 private:
  posix_spawn_file_actions_t a_;
};

void read_all(int fd, std::string& out) {
  char buf[4096];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return;
    }
  }
}

int wait_for(pid_t pid) {
  int st = 0;
  while (waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  if (WIFEXITED(st))
    return WEXITSTATUS(st);
  // A program killed by signal 9 gives 137, as a shell would report it.
  return 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
}

}  // namespace

int run_child(const std::vector<std::string>& argv, const std::string& inputPath,
              ChildResult& result) {
  // Clears a reused result, so a failed start leaves started false and status -1.
  result = ChildResult();
  Fd input(open(inputPath.c_str(), O_RDONLY | O_CLOEXEC));
  int fds[2];
  if (input.get() < 0 || pipe2(fds, O_CLOEXEC) != 0)
    return -1;
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  SpawnActions actions;
  // The originals are close-on-exec, but the copies made by dup2 are not, so the program keeps
  // them only as descriptors 0 and 2.
  posix_spawn_file_actions_adddup2(actions.get(), input.get(), 0);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], actions.get(), nullptr, args.data(), environ) != 0)
    return -1;
  // While this process holds a write end, the pipe never reaches end of file and read_all would
  // not return.
  writeEnd.reset();
  // Reading comes before waiting: a program that fills the pipe blocks until someone reads, and
  // would never exit.
  read_all(readEnd.get(), result.errText);
  result.status = wait_for(pid);
  result.started = true;
  return 0;
}

}  // namespace inn
