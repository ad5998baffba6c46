// The session against a scripted server on 127.0.0.1: the login when the
// server asks, XOVER where OVER is unknown, one reconnect with the group
// selected again after a drop, none after a time-out, and POST's answer.
#include "platform/nntp/nntp_session.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kClose[] = "<close>";
constexpr char kSilent[] = "<silent>";

// Answers each command line with what `answer` gives for it (kClose at its
// end closes the connection after it, kSilent sends nothing); notes every
// line it got.
class ScriptedServer {
 public:
  using Answer = std::function<std::string(int connection, const std::string& line)>;
  explicit ScriptedServer(Answer answer) : answer_(std::move(answer)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(listen_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~ScriptedServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  nntp::ServerAddress address() const {
    nntp::ServerAddress a;
    a.host = "127.0.0.1";
    a.port = port_;
    return a;
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  void serve() {
    int connection = 0;
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0)
        continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0)
        continue;
      talk(fd, ++connection);
      close(fd);
    }
  }
  void talk(int fd, int connection) {
    std::string greeting = answer_(connection, "");
    if (!send_text(fd, greeting))
      return;
    std::string in;
    char buf[4096];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0)
        continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0)
        return;
      in.append(buf, static_cast<std::size_t>(n));
      std::size_t lf;
      while ((lf = in.find("\r\n")) != std::string::npos) {
        std::string line = in.substr(0, lf);
        in.erase(0, lf + 2);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(std::to_string(connection) + " " + line);
        }
        if (!send_text(fd, answer_(connection, line)))
          return;
      }
    }
  }
  // An answer that ends in kClose is sent and the connection closed.
  static bool send_text(int fd, std::string text) {
    if (text == kSilent)
      return true;
    bool closeAfter = text.size() >= 7 && text.compare(text.size() - 7, 7, kClose) == 0;
    if (closeAfter)
      text.resize(text.size() - 7);
    bool sent =
        send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    return sent && !closeAfter;
  }

  Answer answer_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

bool starts(const std::string& line, const char* start) {
  return line.rfind(start, 0) == 0;
}

// What every test server says to the usual commands.
std::string usual(const std::string& line) {
  if (line.empty())
    return "200 test server ready\r\n";
  if (line == "MODE READER")
    return "200 reader\r\n";
  if (starts(line, "GROUP "))
    return "211 2 1 2 " + line.substr(6) + "\r\n";
  if (line == "QUIT")
    return "205 bye\r\n";
  return "500 what?\r\n";
}

const char kOverview[] =
    "224 follows\r\n1\tOne\ta@b (A)\td\t<1@b>\t\t300\t5\r\n"
    "2\tTwo\tb@b\td\t<2@b>\t<1@b>\t200\t2\r\n.\r\n";

nntp::SessionSettings quick(const std::string& loginFile = "") {
  nntp::SessionSettings s;
  s.loginFile = loginFile;
  s.limits.connectSeconds = 2;
  s.limits.answerSeconds = 1;
  return s;
}

TEST(NntpSession, LogsInWhenAskedAndFallsBackToXover) {
  std::string netrc = (std::filesystem::temp_directory_path() / "tidepool_session_netrc").string();
  std::ofstream(netrc) << "machine 127.0.0.1 login reader password right\n";
  ScriptedServer server([](int, const std::string& line) -> std::string {
    static bool loggedIn = false;
    if (line == "AUTHINFO USER reader")
      return "381 more\r\n";
    if (line == "AUTHINFO PASS right") {
      loggedIn = true;
      return "281 ok\r\n";
    }
    if (starts(line, "GROUP ") && !loggedIn)
      return "480 login first\r\n";
    if (starts(line, "XOVER 1-2"))
      return kOverview;
    return usual(line);
  });
  // The login file names the server, so the login comes at once.
  nntp::Session session(server.address(), quick(netrc));
  std::vector<nntp::OverviewEntry> entries;
  ASSERT_EQ(session.overview("tp.test", 1, 2, entries), 0) << session.error();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].from, "a@b (A)");
  EXPECT_EQ(entries[1].subject, "Two");
  EXPECT_EQ(entries[1].plain_length(), 200 - (7 + 1 + 2));
  std::vector<std::string> lines = server.lines();
  std::vector<std::string> expected = {"1 MODE READER",
                                       "1 AUTHINFO USER reader",
                                       "1 AUTHINFO PASS right",
                                       "1 GROUP tp.test",
                                       "1 OVER 1-2",
                                       "1 XOVER 1-2"};
  EXPECT_EQ(lines, expected);
}

TEST(NntpSession, OneReconnectAfterADropWithTheGroupSelectedAgain) {
  ScriptedServer server([](int connection, const std::string& line) -> std::string {
    if (starts(line, "ARTICLE 2"))
      return connection == 1 ? "220 2 <2@b>\r\nPath: x\r\n<close>" : std::string(kClose);
    if (starts(line, "ARTICLE 1"))
      return connection < 3 ? std::string(kClose) : "220 1 <1@b>\r\n..dot\r\nbody\r\n.\r\n";
    return usual(line);
  });
  nntp::Session session(server.address(), quick());
  std::string text;
  // Dropped once: connection 2 selects the group again and answers.
  nntp::GroupRange range;
  ASSERT_EQ(session.select_group("tp.test", range), 0);
  EXPECT_EQ(range.high, 2);
  // Cut in the middle of the answer on connection 1, and again on 2: no
  // third try.
  EXPECT_EQ(session.article("tp.test", 2, text), -1);
  EXPECT_NE(session.error().find("127.0.0.1:"), std::string::npos);
  EXPECT_NE(session.error().find("closed the connection"), std::string::npos) << session.error();
  // The next command opens a third connection, which answers.
  ASSERT_EQ(session.article("tp.test", 1, text), 0) << session.error();
  EXPECT_EQ(text, ".dot\nbody\n");
  std::vector<std::string> lines = server.lines();
  std::vector<std::string> expected = {"1 MODE READER", "1 GROUP tp.test", "1 ARTICLE 2",
                                       "2 MODE READER", "2 GROUP tp.test", "2 ARTICLE 2",
                                       "3 MODE READER", "3 GROUP tp.test", "3 ARTICLE 1"};
  EXPECT_EQ(lines, expected);
}

TEST(NntpSession, ATimeOutIsNotAskedAgain) {
  ScriptedServer server([](int, const std::string& line) -> std::string {
    if (starts(line, "LISTGROUP"))
      return kSilent;
    return usual(line);
  });
  nntp::Session session(server.address(), quick());
  std::vector<int32_t> numbers;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session.list_group("tp.test", numbers), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(session.error().find("no answer in time"), std::string::npos) << session.error();
  EXPECT_EQ(server.lines().size(), 2u);  // MODE READER, LISTGROUP
}

TEST(NntpSession, PostCountsOnly240AndDoublesLeadingDots) {
  std::string got;
  ScriptedServer server([&got](int, const std::string& line) -> std::string {
    static bool inArticle = false;
    if (line == "POST") {
      inArticle = true;
      return "340 send it\r\n";
    }
    if (inArticle) {
      if (line == ".") {
        inArticle = false;
        return got.find("Subject: refuse") != std::string::npos ? "441 not wanted here\r\n"
                                                                : "240 thanks\r\n";
      }
      got += line + "\n";
      return kSilent;
    }
    return usual(line);
  });
  nntp::Session session(server.address(), quick());
  std::string answer;
  EXPECT_EQ(session.post("Subject: fine\r\n\r\n.leading dot\nlast", answer), 0);
  EXPECT_EQ(answer, "240 thanks");
  EXPECT_EQ(got, "Subject: fine\n\n..leading dot\nlast\n");
  EXPECT_EQ(session.post("Subject: refuse\n\nx\n", answer), -1);
  EXPECT_EQ(answer, "441 not wanted here");
  EXPECT_NE(session.error().find(": 441 not wanted here"), std::string::npos);
}

TEST(NntpSession, AServerThatIsNotThereOrRefusesReaders) {
  int port;
  {
    ScriptedServer gone([](int, const std::string&) { return std::string(kClose); });
    port = gone.address().port;
  }
  nntp::ServerAddress nobody;
  nobody.host = "127.0.0.1";
  nobody.port = port;
  nntp::Session session(nobody, quick());
  nntp::GroupRange range;
  EXPECT_EQ(session.select_group("tp.test", range), -1);
  EXPECT_NE(session.error().find("cannot connect"), std::string::npos) << session.error();

  ScriptedServer busy([](int, const std::string& line) -> std::string {
    return line.empty() ? "502 no readers\x1b[2J here\r\n" : usual(line);
  });
  nntp::Session refused(busy.address(), quick());
  EXPECT_EQ(refused.select_group("tp.test", range), -1);
  // The server's answer, with its control bytes made harmless.
  EXPECT_EQ(refused.error(), busy.address().shown() + ": 502 no readers?[2J here");
}

}  // namespace
