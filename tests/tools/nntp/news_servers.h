// The servers of the news-server drive tests, each stopped however the test
// ends: INN's innd with its spool (tests/tools/inn/inn_server.sh), a
// standalone nnrpd beside it (nnrpd_server.sh: plain, TLS, STARTTLS or with
// a password), and a relay between the door and nnrpd that counts the
// commands it passes and can cut the connection in the middle of an
// answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/run_reader.h"

namespace nntptest {

inline const char kInnBin[] = "/usr/lib/news/bin";

inline std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A free TCP port on the loopback address.
inline int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

inline int connect_loopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline bool inn_present() {
  return access((std::string(kInnBin) + "/innd").c_str(), X_OK) == 0 &&
         access((std::string(kInnBin) + "/nnrpd").c_str(), X_OK) == 0 && geteuid() == 0 &&
         std::system("id news >/dev/null 2>&1") == 0;
}

#define REQUIRE_NNRPD()                                                          \
  do {                                                                           \
    if (!nntptest::inn_present()) {                                              \
      const char* req = std::getenv("TIDEPOOL_REQUIRE_TOOLS");                   \
      if (req != nullptr && std::string(req) == "1")                             \
        FAIL() << "INN (Debian package inn2) and root are required but missing"; \
      GTEST_SKIP() << "INN (inn2) not installed or not root";                    \
    }                                                                            \
  } while (0)

// innd on its own spool, taking articles through INN's rnews.
class Innd {
 public:
  Innd(const std::string& dir, const std::string& groups) : dir_(dir), port_(free_port()) {
    std::string groupsFile = dir + "-groups";
    tptest::write_file(groupsFile, groups);
    started_ = std::system((script() + " start " + shell_quote(dir) + " " + std::to_string(port_) +
                            " " + shell_quote(groupsFile) + " >/dev/null")
                               .c_str()) == 0;
  }
  ~Innd() {
    if (started_)
      std::system((script() + " stop " + shell_quote(dir_)).c_str());
  }
  Innd(const Innd&) = delete;
  Innd& operator=(const Innd&) = delete;

  bool started() const { return started_; }
  const std::string& dir() const { return dir_; }
  std::string conf() const { return dir_ + "/etc/inn.conf"; }
  std::string spool() const { return dir_ + "/spool/articles"; }
  // A batch of articles, the way a peer would send them.
  bool feed(const std::vector<std::string>& articles) const {
    std::string batch;
    for (const std::string& a : articles)
      batch += "#! rnews " + std::to_string(a.size()) + "\n" + a;
    std::string file = dir_ + "-feed";
    tptest::write_file(file, batch);
    std::string cmd =
        "INNCONF=" + shell_quote(conf()) + " " + kInnBin + "/rnews -N <" + shell_quote(file);
    return std::system(cmd.c_str()) == 0;
  }

 private:
  static std::string script() {
    return shell_quote(std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/inn/inn_server.sh");
  }
  std::string dir_;
  int port_;
  bool started_ = false;
};

// nnrpd on innd's spool, in a process group of its own.
class Nnrpd {
 public:
  Nnrpd(const Innd& innd, const std::string& name, const std::string& kinds)
      : port_(free_port()), dir_(innd.dir() + "/" + name) {
    std::string cmd =
        shell_quote(std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/nntp/nnrpd_server.sh") + " " +
        shell_quote(innd.dir()) + " " + name + " " + std::to_string(port_) + " " + kinds;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(pid_, pid_);
    // Up when it takes a connection.
    for (int i = 0; i < 200 && !up_; ++i) {
      int fd = connect_loopback(port_);
      if (fd >= 0) {
        close(fd);
        up_ = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }
  ~Nnrpd() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_)
          break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, WNOHANG);
    }
  }
  Nnrpd(const Nnrpd&) = delete;
  Nnrpd& operator=(const Nnrpd&) = delete;

  bool up() const { return up_; }
  int port() const { return port_; }
  // The CA of a TLS server's certificate.
  std::string ca_file() const { return dir_ + "/ca.pem"; }

 private:
  int port_;
  std::string dir_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// Passes connections on to a server, noting each command line the client
// sends. With cutAfterOver set, the answer to the first OVER (or XOVER) of
// a connection is cut after `cutAfterBytes` bytes and the connection
// closed: on the first `cutConnections` connections.
class Relay {
 public:
  explicit Relay(int target, int cutConnections = 0, std::size_t cutAfterBytes = 300)
      : target_(target),
        port_(free_port()),
        cutConnections_(cutConnections),
        cutAfterBytes_(cutAfterBytes) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 16);
    thread_ = std::thread([this] { serve(); });
  }
  ~Relay() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  int port() const { return port_; }
  int connections() const { return connections_; }
  // The command lines the clients sent, in order, over all connections.
  std::vector<std::string> commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  int count_of(const std::string& verb) {
    int n = 0;
    for (const std::string& c : commands())
      n += c.compare(0, verb.size() + 1, verb + " ") == 0 || c == verb;
    return n;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0)
        continue;
      int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      int server = connect_loopback(target_);
      ++connections_;
      if (server < 0) {
        close(client);
        continue;
      }
      relay(client, server, connections_ <= cutConnections_);
      close(client);
      close(server);
    }
  }

  // One connection at a time: the door keeps one.
  void relay(int client, int server, bool cut) {
    std::string fromClient;
    bool overAsked = false;
    std::size_t afterOver = 0;
    char buf[16384];
    while (!stop_) {
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(p, 2, 50) <= 0)
        continue;
      if (p[0].revents) {
        ssize_t n = read(client, buf, sizeof buf);
        if (n <= 0)
          return;
        fromClient.append(buf, static_cast<std::size_t>(n));
        std::size_t lf;
        while ((lf = fromClient.find('\n')) != std::string::npos) {
          std::string line = fromClient.substr(0, lf);
          if (!line.empty() && line.back() == '\r')
            line.pop_back();
          fromClient.erase(0, lf + 1);
          if (line.rfind("OVER", 0) == 0 || line.rfind("XOVER", 0) == 0)
            overAsked = true;
          std::lock_guard<std::mutex> lock(mutex_);
          commands_.push_back(line);
        }
        if (send(server, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
          return;
      }
      if (p[1].revents) {
        ssize_t n = read(server, buf, sizeof buf);
        if (n <= 0)
          return;
        std::size_t pass = static_cast<std::size_t>(n);
        if (cut && overAsked) {
          pass = std::min(pass, cutAfterBytes_ - afterOver);
          afterOver += pass;
        }
        if (pass > 0 && send(client, buf, pass, MSG_NOSIGNAL) != static_cast<ssize_t>(pass))
          return;
        if (cut && overAsked && afterOver >= cutAfterBytes_)
          return;
      }
    }
  }

  int target_;
  int port_;
  int cutConnections_;
  std::size_t cutAfterBytes_;
  int listen_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

}  // namespace nntptest
