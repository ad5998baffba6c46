// The door on a real INN: a private innd on 127.0.0.1 (tests/tools/inn/
// inn_server.sh) takes a few groups and articles, the guide's script
// (tools/inn/setup-door.sh) sets up the door as a user that is not root,
// and the reader runs headless as that user on INN's spool with the
// adapters as its RNEWS and RMAIL. Needs the Debian package inn2 and root
// (innd runs as news; the door's user is made when missing); skipped
// without them, failed instead under TIDEPOOL_REQUIRE_TOOLS=1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

const char kInnBin[] = "/usr/lib/news/bin";

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A free TCP port on the loopback address.
int free_port() {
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

// Reads from fd until the text ends with `end`.
bool read_until(int fd, std::string& got, const std::string& end) {
  char buf[4096];
  while (got.size() < end.size() || got.compare(got.size() - end.size(), end.size(), end) != 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0)
      return false;
    got.append(buf, static_cast<size_t>(n));
  }
  return true;
}

// Asks the server as a newsreader on 127.0.0.1: MODE READER, then one
// command; the command's whole reply (a multi-line one up to its ".").
std::string nntp_ask(int port, const std::string& command) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string greeting;
  std::string mode;
  std::string reply;
  auto say = [fd](const std::string& line) {
    std::string out = line + "\r\n";
    return send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
  };
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      read_until(fd, greeting, "\r\n") && say("MODE READER") && read_until(fd, mode, "\r\n") &&
      say(command) && read_until(fd, reply, "\r\n") && reply.rfind("22", 0) == 0) {
    read_until(fd, reply, "\r\n.\r\n");
  }
  say("QUIT");
  close(fd);
  return reply;
}

std::string rfc_date() {
  char buf[64];
  std::time_t now = std::time(nullptr);
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", std::gmtime(&now));
  return buf;
}

// The private server, stopped however the test ends.
class InnServer {
 public:
  InnServer(const std::string& dir, const std::string& groups) : dir_(dir), port_(free_port()) {
    std::string groupsFile = dir + "-groups";
    tptest::write_file(groupsFile, groups);
    started_ = std::system((script() + " start " + shell_quote(dir) + " " + std::to_string(port_) +
                            " " + shell_quote(groupsFile))
                               .c_str()) == 0;
  }
  ~InnServer() { stop(); }
  InnServer(const InnServer&) = delete;
  InnServer& operator=(const InnServer&) = delete;

  bool started() const { return started_; }
  int port() const { return port_; }
  std::string conf() const { return dir_ + "/etc/inn.conf"; }
  std::string spool() const { return dir_ + "/spool/articles"; }
  std::string active() const { return dir_ + "/db/active"; }
  // Feeds one article the way a peer would, through INN's own rnews.
  bool feed(const std::string& article) const {
    std::string file = dir_ + "-feed";
    tptest::write_file(file, article);
    std::string cmd =
        "INNCONF=" + shell_quote(conf()) + " " + kInnBin + "/rnews -v -N <" + shell_quote(file);
    return std::system(cmd.c_str()) == 0;
  }
  void stop() {
    if (started_)
      std::system((script() + " stop " + shell_quote(dir_)).c_str());
    started_ = false;
  }

 private:
  static std::string script() {
    return shell_quote(std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/inn/inn_server.sh");
  }
  std::string dir_;
  int port_;
  bool started_ = false;
};

// Fetches the article by its Message-ID over NNTP; logs and returns the
// status line ("220 ..." when INN has it).
std::string fetch_and_log(int port, const std::string& id) {
  std::string reply = nntp_ask(port, "ARTICLE " + id);
  std::string status = reply.substr(0, reply.find("\r\n"));
  if (status.empty())
    status = "no reply";
  std::printf("INN on 127.0.0.1:%d: ARTICLE %s -> %s\n", port, id.c_str(), status.c_str());
  return status;
}

// The adapter's messages in the door's standard error, into the test's log.
void log_adapter(const std::string& err) {
  std::size_t at = err.find("RNEWS:");
  if (at != std::string::npos)
    std::printf("%s", err.substr(at).c_str());
}

// The user the door runs as: in no group of INN's, since the adapters talk
// to innd over NNTP.
const char kDoorUser[] = "tpdoor";

bool inn_present() {
  // Tests running at once may both make the user: the second useradd fails,
  // and the user is there all the same.
  std::string user = kDoorUser;
  std::string make = "id " + user +
                     " >/dev/null 2>&1 || useradd --system --no-create-home "
                     "--shell /usr/sbin/nologin " +
                     user + " 2>/dev/null; id " + user + " >/dev/null 2>&1";
  return access((std::string(kInnBin) + "/innd").c_str(), X_OK) == 0 && geteuid() == 0 &&
         std::system("id news >/dev/null 2>&1") == 0 && std::system(make.c_str()) == 0;
}

// A shell command run as the door's user.
int as_door(const std::string& command) {
  return std::system(
      ("runuser -u " + std::string(kDoorUser) + " -- sh -c " + shell_quote(command)).c_str());
}

void give_to_door(const std::string& path) {
  std::system(("chown -R " + std::string(kDoorUser) + ": " + shell_quote(path)).c_str());
}

#define REQUIRE_INN()                                                            \
  do {                                                                           \
    if (!inn_present()) {                                                        \
      const char* req = std::getenv("TIDEPOOL_REQUIRE_TOOLS");                   \
      if (req != nullptr && std::string(req) == "1")                             \
        FAIL() << "INN (Debian package inn2) and root are required but missing"; \
      GTEST_SKIP() << "INN (inn2) not installed or not root";                    \
    }                                                                            \
  } while (0)

std::string article(const std::string& id, const std::string& group, const std::string& from,
                    const std::string& subject, const std::string& body) {
  return "Path: peer.example!not-for-mail\nFrom: " + from + "\nNewsgroups: " + group +
         "\nSubject: " + subject + "\nMessage-ID: " + id + "\nDate: " + rfc_date() + "\n\n" + body;
}

// The BBS beside the server, set up by the guide's script as the door's
// user; then the test's own editor and viewer, a rules file, a fake mailer,
// a site file and the caller's join file.
struct InnBbs : tptest::FixtureSite {
  const InnServer& server;
  std::string programs;  // where the sysop installed the programs
  std::string conf;      // the bridge's settings
  int setupStatus = -1;
  std::string setupOutput;

  InnBbs(const std::string& tag, const InnServer& s) : FixtureSite(tag), server(s) {
    programs = root + "-programs";
    conf = root + "-etc/inn.conf";
    fs::create_directories(programs);
    fs::create_directories(root + "-etc");
    for (const char* built : {TIDEPOOL_BINARY, INN_SYNC_BINARY, INN_RNEWS_BINARY, INN_RMAIL_BINARY,
                              UUENCODE_BINARY, UUDECODE_BINARY})
      fs::create_symlink(built, programs + "/" + fs::path(built).filename().string());
    give_to_door(root);
    give_to_door(root + "-etc");
    setupStatus = setup(host("door-bin") + ":/usr/bin:/bin");
    setupOutput = tptest::read_file(root + "-etc/setup.log");
    if (setupStatus != 0)
      return;
    // The test's own: rules, a mailer that records, an editor that writes
    // the caller's text (EDIT_TEXT overrides it), a viewer that logs.
    tptest::write_file(conf, tptest::read_file(conf) + "rules " + host("rules") + "\nsendmail " +
                                 host("bin/sendmail") + "\n");
    tptest::write_file(host("rules"), "* - -\ntp.refused - - local\n");
    tptest::write_file(host("bin/edit"),
                       "#!/bin/sh\nprintf '%s\\r\\n' \"${EDIT_TEXT:-Written in the door.}\" "
                       ">> \"$1\"\n");
    chmod(host("bin/edit").c_str(), 0755);
    std::string view = "#!/bin/sh\nprintf '=== %s\\n' \"$1\" >> '" + root +
                       "/viewed.log'\ncat \"$1\" >> '" + root + "/viewed.log'\n";
    tptest::write_file(host("bin/view"), view);
    chmod(host("bin/view").c_str(), 0755);
    // The configuration file the script laid out, as it is.
    config.clear();
    std::string cfg = tptest::read_file(host("tidepool.cfg"));
    for (std::size_t at = 0; at < cfg.size();) {
      std::size_t end = cfg.find("\r\n", at);
      config.push_back(cfg.substr(at, end - at));
      at = end == std::string::npos ? cfg.size() : end + 2;
    }
    write();
  }
  // The guide's script as the door's user, with that PATH for the door.
  int setup(const std::string& doorPath) {
    std::string script = std::string(TIDEPOOL_SOURCE_DIR) + "/tools/inn/setup-door.sh";
    return as_door("INNCONF=" + shell_quote(server.conf()) + " " + shell_quote(script) + " " +
                   shell_quote(root) + " " + shell_quote(programs) + " " + shell_quote(conf) + " " +
                   shell_quote(doorPath) + " >" + shell_quote(root + "-etc/setup.log") + " 2>&1");
  }
  void write() {
    FixtureSite::write();
    give_to_door(root);
    give_to_door(root + "-etc");
  }
  // The table from INN's active file, as cron would write it.
  int sync() {
    return as_door(shell_quote(programs + "/tidepool-inn-sync") + " " + shell_quote(conf));
  }
  // The door as the BBS starts it: the script's start file, as its user.
  tptest::RunResult run_door(const std::string& keys,
                             const std::map<std::string, std::string>& more = {}) {
    tptest::RunOptions o;
    o.program = host("tidepool-door");
    o.user = kDoorUser;
    o.args = args;
    o.keys = keys;
    o.env = more;
    return tptest::run_reader(o);
  }
  std::string viewed() const {
    return fs::exists(root + "/viewed.log") ? tptest::read_file(root + "/viewed.log") : "";
  }
};

const char kGroups[] =
    "tp.test y Tests of the door\n"
    "tp.quiet y Nothing new here\n"
    "tp.moderated m A moderated group\n"
    "tp.refused y Its distribution INN refuses from peers\n";

// The value of a header line of an article file (LF line ends).
std::string header_of(const std::string& text, const std::string& name) {
  std::size_t at = text.find("\n" + name + ": ");
  if (at == std::string::npos)
    return "";
  at += name.size() + 3;
  return text.substr(at, text.find('\n', at) - at);
}

// Names in the caller's directory other than join.
std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename() != "join")
      names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(InnEndToEnd, GroupsArticlesAndViewingOnInnsSpool) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_read_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(
      server.feed(article("<first.1@peer.example>", "tp.test", "alice@peer.example (Alice Example)",
                          "First from INN", "The first body.\n")));
  ASSERT_TRUE(server.feed(article("<second.2@peer.example>", "tp.test", "bob@peer.example",
                                  "Second from INN", "The second body.\n")));
  ASSERT_TRUE(server.feed(article("<quiet.3@peer.example>", "tp.quiet", "carol@peer.example",
                                  "Already read", "Old news.\n")));
  ASSERT_TRUE(fs::exists(server.spool() + "/tp/test/2"));

  InnBbs bbs("inn_e2e_read", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.quiet 1\ntp.test 0\n";
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);

  for (const char* id : {"<first.1@peer.example>", "<second.2@peer.example>"}) {
    std::string status = fetch_and_log(server.port(), id);
    EXPECT_EQ(status.rfind("220 ", 0), 0u) << status;
  }

  // Enter opens the group with new articles, Enter views the first, Q ends.
  auto r = bbs.run_door("<Enter><Enter>Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  ASSERT_GE(r.screens.size(), 3u) << r.err;
  // Lower case: new articles; upper case: none.
  const auto& groups = r.screens[0];
  EXPECT_EQ(groups.text(2, 34, 12), "║ TP.QUIET ║") << groups.dump();
  EXPECT_EQ(groups.text(3, 34, 12), "║ tp.test  ║") << groups.dump();
  const auto& list = r.screens[1];
  EXPECT_EQ(list.text(0, 0, 14), "Group: TP.TEST") << list.dump();
  EXPECT_TRUE(list.contains("New:    2")) << list.dump();
  EXPECT_EQ(list.text(2, 1, 35), "   <A Example >   4 First from INN ") << list.dump();
  EXPECT_EQ(list.text(3, 1, 35), "   <bob       >   3 Second from INN") << list.dump();
  // The viewer got INN's own file, with the Xref line INN adds.
  std::string viewed = bbs.viewed();
  EXPECT_NE(viewed.find("Subject: First from INN\n"), std::string::npos) << viewed;
  EXPECT_NE(viewed.find("Xref: news.tidepool.test tp.test:1\n"), std::string::npos) << viewed;
  EXPECT_NE(viewed.find("\nThe first body.\n"), std::string::npos) << viewed;
  EXPECT_EQ(bbs.viewed().find("Second from INN"), std::string::npos);
}

// P from the group list goes through the adapter into INN; F on it carries
// References ending in its Message-ID. Both show in the door after the
// adapter's sync and over NNTP.
TEST(InnEndToEnd, PostAndFollowUpThroughTheAdapter) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_post_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.feed(article("<first.1@peer.example>", "tp.test", "alice@peer.example",
                                  "First from INN", "The first body.\n")));
  InnBbs bbs("inn_e2e_post", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.test 0\n";
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);

  auto r = bbs.run_door("P<Enter>Posted from the door<Enter>YQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(r.err.find("RNEWS:"), std::string::npos) << r.err;
  std::string posted = server.spool() + "/tp/test/2";
  ASSERT_TRUE(fs::exists(posted)) << r.err;
  std::string text = tptest::read_file(posted);
  std::string id = header_of(text, "Message-ID");
  EXPECT_EQ(header_of(text, "Subject"), "Posted from the door");
  EXPECT_EQ(header_of(text, "From"), "guest@testnode (John Smith)");
  EXPECT_EQ(text.find("\nFrom guest\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\nWritten in the door.\n"), std::string::npos) << text;
  EXPECT_EQ(fetch_and_log(server.port(), id).rfind("220 ", 0), 0u);
  EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{});

  // The adapter's sync raised HIGH_NUM: the door lists the new article.
  r = bbs.run_door(
      "<Enter><Down>FN"
      "YQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& list = r.screens[1];
  EXPECT_TRUE(list.contains("New:    2")) << list.dump();
  EXPECT_EQ(list.text(3, 1, 41), "   <John Smith>   5 Posted from the door ") << list.dump();
  std::string follow = server.spool() + "/tp/test/3";
  ASSERT_TRUE(fs::exists(follow)) << r.err;
  text = tptest::read_file(follow);
  std::string followId = header_of(text, "Message-ID");
  EXPECT_EQ(header_of(text, "Subject"), "Re: Posted from the door");
  std::string refs = header_of(text, "References");
  ASSERT_GE(refs.size(), id.size()) << text;
  EXPECT_EQ(refs.substr(refs.size() - id.size()), id) << text;
  EXPECT_NE(followId, id);
  EXPECT_EQ(fetch_and_log(server.port(), followId).rfind("220 ", 0), 0u);
  EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{});
}

// A refused article: the adapter says why and the door cleans its files as
// usual. INN stopped: the article is kept in the caller's directory.
TEST(InnEndToEnd, RefusedAndUndeliveredPosts) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_refused_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  InnBbs bbs("inn_e2e_refused", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.refused 0\n";
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);

  // No group has new articles: the door says so and asks to quit (N). INN
  // refuses the article: the adapter keeps nothing, the reader keeps it and
  // shows INN's reason.
  auto r = bbs.run_door(" NP<Enter>Local only<Enter>Y Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const tptest::ScreenShot* box = r.find("!!! RNEWS ENDED WITH STATUS 1: NOT SENT !!!");
  ASSERT_NE(box, nullptr) << r.err << r.last().dump();
  EXPECT_TRUE(box->contains("YOUR TEXT IS KEPT AS UNSENT.001")) << box->dump();
  EXPECT_TRUE(box->contains("437 Unwanted")) << box->dump();
  EXPECT_FALSE(fs::exists(server.spool() + "/tp/refused/1"));
  EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{"UNSENT.001"});
  EXPECT_NE(tptest::read_file(bbs.user_dir() + "/UNSENT.001").find("\r\nSubject: Local only\r\n"),
            std::string::npos);

  // INN is down: the adapter keeps the article itself (status 75), the
  // reader keeps no second copy. The start names the text kept before.
  server.stop();
  r = bbs.run_door(" N P<Enter>While INN is down<Enter>Y Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find("!!! 1 TEXT OF YOURS WAS NOT SENT !!!"), nullptr) << r.last().dump();
  box = r.find("!!! RNEWS DID NOT SEND IT AND KEPT IT FOR THE SYSOP !!!");
  ASSERT_NE(box, nullptr) << r.err << r.last().dump();
  EXPECT_TRUE(box->contains("UNSENT.002")) << box->dump();
  EXPECT_EQ(leftovers(bbs.user_dir()), (std::vector<std::string>{"UNSENT.001", "UNSENT.002"}));
  std::string kept = tptest::read_file(bbs.user_dir() + "/UNSENT.002");
  EXPECT_NE(kept.find("\r\nFrom guest\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\r\nSubject: While INN is down\r\n"), std::string::npos) << kept;
}

// Logins with characters a Message-ID, an address or a Path entry cannot
// hold: INN stores each post, under its own Message-ID.
TEST(InnEndToEnd, LoginsOutsideTheAddressCharacters) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_logins_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  std::vector<std::string> ids;
  int number = 0;
  for (const char* login : {"jo@e", "jo>e", "jo(e"}) {
    SCOPED_TRACE(login);
    InnBbs bbs("inn_e2e_logins", server);
    bbs.login = login;
    bbs.args[1] = login;
    // What is in the group is read: the door asks to quit (N).
    bbs.joinText = "tp.test " + std::to_string(number) + "\n";
    bbs.write();
    ASSERT_EQ(bbs.sync(), 0);
    auto r = bbs.run_door(" NP<Enter>Posted as " + std::string(login) + "<Enter>YQ");
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    EXPECT_EQ(r.err.find("RNEWS:"), std::string::npos) << r.err;
    log_adapter(r.err);
    std::string posted = server.spool() + "/tp/test/" + std::to_string(++number);
    ASSERT_TRUE(fs::exists(posted)) << r.err;
    std::string text = tptest::read_file(posted);
    EXPECT_EQ(header_of(text, "Subject"), "Posted as " + std::string(login));
    EXPECT_EQ(header_of(text, "From"), "jo_e@testnode (John Smith)");
    EXPECT_EQ(text.rfind("Path: news.tidepool.test!testnode!jo_e\n", 0), 0u) << text;
    ids.push_back(header_of(text, "Message-ID"));
    EXPECT_EQ(ids.back().rfind("<jo_e0", 0), 0u) << ids.back();
    EXPECT_EQ(fetch_and_log(server.port(), ids.back()).rfind("220 ", 0), 0u);
    EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{});
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

// Two sessions of one caller posting in the same second (the clock pinned
// for both): INN stores both.
TEST(InnEndToEnd, TwoSessionsPostInOneSecond) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_second_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  InnBbs bbs("inn_e2e_second", server);
  std::map<std::string, std::string> pinned{
      {"TIDEPOOL_TEST_CLOCK", std::to_string(static_cast<long long>(std::time(nullptr)))}};
  std::vector<std::string> ids;
  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    bbs.joinText = "tp.test " + std::to_string(session - 1) + "\n";
    bbs.write();
    ASSERT_EQ(bbs.sync(), 0);
    auto r = bbs.run_door(" NP<Enter>Session " + std::to_string(session) + "<Enter>YQ", pinned);
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    EXPECT_EQ(r.err.find("RNEWS:"), std::string::npos) << r.err;
    log_adapter(r.err);
    std::string posted = server.spool() + "/tp/test/" + std::to_string(session);
    ASSERT_TRUE(fs::exists(posted)) << r.err;
    std::string text = tptest::read_file(posted);
    EXPECT_EQ(header_of(text, "Subject"), "Session " + std::to_string(session));
    ids.push_back(header_of(text, "Message-ID"));
    EXPECT_EQ(fetch_and_log(server.port(), ids.back()).rfind("220 ", 0), 0u);
  }
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  // The same second: the same stamp up to the process number.
  EXPECT_EQ(ids[0].substr(0, ids[0].find('.')), ids[1].substr(0, ids[1].find('.')));
}

// Python's own newsreader code over a plain socket (nntplib leaves Python).
int nntp_client(const std::string& args) {
  std::string cmd =
      "python3 " +
      shell_quote(std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/inn/nntp_client.py") + " " +
      args;
  return std::system(cmd.c_str());
}

// A caller on a console types an 8-bit subject and body: what INN hands
// out is read back by Python's email package as exactly that text.
TEST(InnEndToEnd, EightBitPostReadBackByPythonsEmail) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_mime_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  InnBbs bbs("inn_e2e_mime", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.test 0\n";
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);

  const std::string text = "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln";
  auto r = bbs.run_door(" NP<Enter>" + text + "<Enter>YQ", {{"EDIT_TEXT", text}});
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(r.err.find("RNEWS:"), std::string::npos) << r.err;
  std::string posted = server.spool() + "/tp/test/1";
  ASSERT_TRUE(fs::exists(posted)) << r.err;
  std::string article = tptest::read_file(posted);
  EXPECT_EQ(header_of(article, "Subject"), "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=") << article;
  EXPECT_EQ(header_of(article, "Content-Type"), "text/plain; charset=UTF-8") << article;
  std::string id = header_of(article, "Message-ID");
  EXPECT_EQ(fetch_and_log(server.port(), id).rfind("220 ", 0), 0u);

  std::string out = tptest::make_scratch_dir("inn_e2e_mime_read");
  ASSERT_EQ(nntp_client("read " + std::to_string(server.port()) + " " + shell_quote(id) + " " +
                        shell_quote(out)),
            0);
  EXPECT_EQ(tptest::read_file(out + "/subject"), text);
  std::string body = tptest::read_file(out + "/body");
  std::size_t first = body.find_first_not_of("\r\n"), last = body.find_last_not_of("\r\n");
  ASSERT_NE(first, std::string::npos) << body;
  EXPECT_EQ(body.substr(first, last - first + 1), text) << body;
}

// A binary posted as three yEnc parts by a newsreader that is not ours
// (Python, over NNTP): "^" on the three articles, tagged in another order,
// gives the file back byte for byte.
TEST(InnEndToEnd, YencPartsFromAnotherClientDecodeByteForByte) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_yenc_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  std::string source = tptest::make_scratch_dir("inn_e2e_yenc_file") + "/hafen.jpg";
  std::mt19937 gen(7);
  std::string data(120000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i < 256 ? i : gen() & 0xff);
  tptest::write_file(source, data);
  ASSERT_EQ(nntp_client("yenc " + std::to_string(server.port()) + " tp.test " +
                        shell_quote(source) + " 3"),
            0);
  for (int n = 1; n <= 3; ++n)
    ASSERT_TRUE(fs::exists(server.spool() + "/tp/test/" + std::to_string(n))) << n;

  InnBbs bbs("inn_e2e_yenc", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.test 0\n";
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);
  auto r = bbs.run_door("<Enter><Home><Down><Down>Y<Home>Y<Home><Down>Y^xQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find("WRITTEN: hafen.jpg"), nullptr) << r.err << r.last().dump();
  std::string decoded = bbs.user_dir() + "/hafen.jpg";
  ASSERT_TRUE(fs::exists(decoded)) << r.err;
  EXPECT_TRUE(tptest::read_file(decoded) == data);
  EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{"hafen.jpg"});
}

// B posts a binary of three parts within one second: INN takes all three,
// each under its own Message-ID.
TEST(InnEndToEnd, BinaryOfThreePartsInOneSecond) {
#ifndef INN_UUENCODE_BINARY
  GTEST_SKIP() << "needs binary posting (B) and its uuencode tool, not in this build yet";
#else
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_binary_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.feed(article("<first.1@peer.example>", "tp.test", "alice@peer.example",
                                  "First from INN", "The first body.\n")));
  InnBbs bbs("inn_e2e_binary", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  bbs.joinText = "tp.test 0\n";
  // About 2300 encoded lines: three parts of at most 1000.
  std::string binary;
  for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 7919) % 256);
  tptest::write_file(bbs.user_dir() + "/PROG.ZIP", binary);
  bbs.write();
  ASSERT_EQ(bbs.sync(), 0);

  auto start = std::chrono::steady_clock::now();
  auto r = bbs.run_door("B<Enter>PROG.ZIP<Enter>YQ");
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(r.err.find("RNEWS:"), std::string::npos) << r.err;
  std::printf(
      "B handed three parts to INN in %lld ms\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  std::vector<std::string> ids;
  for (int k = 1; k <= 3; ++k) {
    std::string part = server.spool() + "/tp/test/" + std::to_string(k + 1);
    ASSERT_TRUE(fs::exists(part)) << "part " << k << "\n" << r.err;
    std::string text = tptest::read_file(part);
    EXPECT_EQ(header_of(text, "Subject"),
              "- PROG.ZIP (00" + std::to_string(k) + "/003) automated post");
    ids.push_back(header_of(text, "Message-ID"));
    EXPECT_EQ(fetch_and_log(server.port(), ids.back()).rfind("220 ", 0), 0u);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each part its own Message-ID";
  EXPECT_EQ(leftovers(bbs.user_dir()), std::vector<std::string>{"PROG.ZIP"});
#endif
}

// The script's checks: the door's PATH must find the adapters before any
// other RNEWS or RMAIL the reader could run (names match in any letter case
// and with .EXE, .COM or .BAT), and it runs as the door's user only.
TEST(InnEndToEnd, TheGuidesScriptRefusesADoorPathThatFindsAnotherIntakeFirst) {
  REQUIRE_INN();
  InnServer server(tptest::make_scratch_dir("inn_e2e_path_srv") + "/inn", kGroups);
  ASSERT_TRUE(server.started());
  InnBbs bbs("inn_e2e_path", server);
  ASSERT_EQ(bbs.setupStatus, 0) << bbs.setupOutput;
  std::string other = bbs.root + "-other";
  fs::create_directories(other);
  auto put = [&](const std::string& name, int mode) {
    tptest::write_file(other + "/" + name, "#!/bin/sh\nexit 0\n");
    chmod((other + "/" + name).c_str(), static_cast<mode_t>(mode));
  };
  put("rnews", 0755);
  put("Rmail.EXE", 0755);
  put("RNEWS.BAT", 0644);  // not runnable: the reader passes over it
  const std::string doorBin = bbs.host("door-bin");
  const std::pair<std::string, std::string> cases[] = {
      {doorBin + ":" + other, ""},
      {other + ":" + doorBin, other + "/rnews as RNEWS before " + doorBin + "/RNEWS"},
      {"/usr/bin:/bin", "finds no RNEWS: put " + doorBin + " first"},
  };
  for (const auto& [path, fault] : cases) {
    SCOPED_TRACE(path);
    int status = bbs.setup(path);
    std::string out = tptest::read_file(bbs.root + "-etc/setup.log");
    EXPECT_EQ(status == 0, fault.empty()) << out;
    if (!fault.empty()) {
      EXPECT_NE(out.find(fault), std::string::npos) << out;
    }
  }
  fs::remove(other + "/rnews");
  EXPECT_NE(bbs.setup(other + ":" + doorBin), 0);
  EXPECT_NE(tptest::read_file(bbs.root + "-etc/setup.log")
                .find(other + "/Rmail.EXE as RMAIL before " + doorBin + "/RMAIL"),
            std::string::npos);

  std::string asRoot = std::string(TIDEPOOL_SOURCE_DIR) + "/tools/inn/setup-door.sh " +
                       shell_quote(bbs.root) + " " + shell_quote(bbs.programs) + " " +
                       shell_quote(bbs.conf) + " 2>/dev/null";
  EXPECT_NE(std::system(asRoot.c_str()), 0);
}

}  // namespace
