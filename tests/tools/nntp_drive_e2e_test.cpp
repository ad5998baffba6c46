// The door on a drive that is a news server: INN's nnrpd on 127.0.0.1
// (tests/tools/nntp/news_servers.h) serves the articles of a private innd,
// and the door reads them once through the spool drive and once through an
// nntp:// drive. Needs the Debian package inn2 and root; skipped without
// them, failed instead under TIDEPOOL_REQUIRE_TOOLS=1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"
#include "tools/nntp/news_servers.h"

namespace fs = std::filesystem;
using nntptest::Innd;
using nntptest::Nnrpd;
using nntptest::Relay;

namespace {

const char kGroups[] =
    "tp.test y Tests of the door\n"
    "tp.quiet y Nothing new here\n";

std::string article(int n, const std::string& from, const std::string& subject,
                    const std::string& refs, int bodyLines) {
  std::string id = "<a" + std::to_string(n) + "@peer.example>";
  std::string text = "Path: peer.example!not-for-mail\nFrom: " + from +
                     "\nNewsgroups: tp.test\nSubject: " + subject + "\nMessage-ID: " + id +
                     "\nDate: Sat, 02 Jan 2027 1" + std::to_string(n % 10) + ":00:00 +0000\n";
  if (!refs.empty())
    text += "References: " + refs + "\n";
  text += "\n";
  for (int i = 0; i < bodyLines; ++i)
    text += "Line " + std::to_string(i) + " of article " + std::to_string(n) + ".\n";
  if (n % 5 == 0)
    text += ".A line that starts with a dot.\n";
  return text;
}

// Twenty-four articles: threads, several sender forms, a range of sizes,
// a few subjects with "unix" for the filter. The page holds 20.
std::vector<std::string> articles() {
  const char* froms[] = {"alice@peer.example (Alice Example)",   "bob@peer.example",
                         "Carol Q. Public <carol@peer.example>", "site!dave",
                         "\"Eve\" <eve@peer.example>",           "joe@peer.example ()"};
  std::vector<std::string> out;
  for (int n = 1; n <= 24; ++n) {
    std::string subject = n % 4 == 0   ? "Re: Unix tips " + std::to_string(n / 8)
                          : n % 3 == 0 ? "Dos questions, part " + std::to_string(n)
                                       : "Topic " + std::to_string(25 - n);
    std::string refs = n % 4 == 0 ? "<a4@peer.example>" : "";
    out.push_back(article(n, froms[n % 6], subject, refs, (n * 7) % 40 + 1));
  }
  out.push_back(
      "Path: peer.example!not-for-mail\nFrom: carol@peer.example\nNewsgroups: tp.quiet\n"
      "Subject: Already read\nMessage-ID: <q1@peer.example>\nDate: Sat, 02 Jan 2027 10:00:00 "
      "+0000\n\nOld news.\n");
  return out;
}

// The BBS: the two groups on drive N, a viewer that logs what it shows.
struct ServerBbs : tptest::FixtureSite {
  explicit ServerBbs(const std::string& tag) : FixtureSite(tag) {
    fs::create_directories(host("bin"));
    std::string view = "#!/bin/sh\nprintf '=== %s\\n' \"$1\" >> '" + root +
                       "/viewed.log'\ncat \"$1\" >> '" + root + "/viewed.log'\n";
    tptest::write_file(host("bin/view"), view);
    chmod(host("bin/view").c_str(), 0755);
    add_group("tp.quiet", 1).dir = "N:\\tp\\quiet";
    add_group("tp.test", 24).dir = "N:\\tp\\test";
    joinText = "tp.quiet 1\ntp.test 0\n";
    write();
  }
  tptest::RunResult run_on(const std::string& drive, const std::string& keys,
                           std::map<std::string, std::string> env = {}) {
    fs::remove(root + "/viewed.log");
    // Each run starts from the caller's join file alone: no read ranges of
    // the run before.
    fs::remove(user_dir() + "/join.RNG");
    env["TIDEPOOL_DRIVES"] = "C=" + root + ";N=" + drive;
    return run(keys, env);
  }
  std::string viewed() const {
    return fs::exists(root + "/viewed.log") ? tptest::read_file(root + "/viewed.log") : "";
  }
  // What the run left in the caller's directory besides the join file and
  // its read ranges.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(user_dir())) {
      std::string name = e.path().filename().string();
      if (name != "join" && name != "join.RNG")
        names.push_back(name);
    }
    return names;
  }
};

std::string server_url(const char* scheme, int port, const std::string& host = "127.0.0.1") {
  return std::string(scheme) + "://" + host + ":" + std::to_string(port);
}

// Every screen of two runs, compared one by one.
void expect_same_screens(const tptest::RunResult& spool, const tptest::RunResult& server) {
  ASSERT_EQ(spool.screens.size(), server.screens.size()) << spool.last().dump() << "\n---\n"
                                                         << server.last().dump();
  for (std::size_t i = 0; i < spool.screens.size(); ++i) {
    EXPECT_EQ(spool.screens[i].dump(), server.screens[i].dump()) << "screen " << i;
    EXPECT_EQ(spool.screens[i].cursorRow, server.screens[i].cursorRow) << "screen " << i;
    EXPECT_EQ(spool.screens[i].cursorCol, server.screens[i].cursorCol) << "screen " << i;
  }
}

// The group list, the page in the three orders, the filter on and off,
// viewing, saving the highlighted article, the next page.
const char kTour[] =
    "<Enter>E1E2E3"
    "1unix<Ctrl-W>"
    "2"
    "<Enter>"
    "WSAVED.TXT<Enter>"
    "N"
    "Q";

class NntpDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!nntptest::inn_present()) {
      const char* req = std::getenv("TIDEPOOL_REQUIRE_TOOLS");
      if (req != nullptr && std::string(req) == "1")
        FAIL() << "INN (Debian package inn2) and root are required but missing";
      GTEST_SKIP() << "INN (inn2) not installed or not root";
    }
    innd_ = std::make_unique<Innd>(tptest::make_scratch_dir("nntp_drive_srv") + "/inn", kGroups);
    ASSERT_TRUE(innd_->started());
    ASSERT_TRUE(innd_->feed(articles()));
    ASSERT_TRUE(fs::exists(innd_->spool() + "/tp/test/24"));
  }
  std::unique_ptr<Innd> innd_;
};

TEST_F(NntpDrive, SameScreensAsTheSpoolAndOneOverviewPerPage) {
  Nnrpd nnrpd(*innd_, "plain", "plain");
  ASSERT_TRUE(nnrpd.up());
  Relay relay(nnrpd.port());
  ServerBbs bbs("nntp_drive_same");

  auto spool = bbs.run_on(innd_->spool(), kTour);
  ASSERT_EQ(spool.status, 0) << spool.err << spool.last().dump();
  std::string spoolViewed = bbs.viewed();
  ASSERT_NE(spoolViewed.find("Line 0 of article"), std::string::npos) << spoolViewed;
  ASSERT_NE(spool.find("Filter active"), nullptr);
  std::string saved = bbs.user_dir() + "/SAVED.TXT";
  ASSERT_TRUE(fs::exists(saved)) << spool.last().dump();
  std::string spoolSaved = tptest::read_file(saved);
  ASSERT_NE(spoolSaved.find("Line 0 of article"), std::string::npos) << spoolSaved;
  fs::remove(saved);

  // The group list alone does not touch the server.
  auto groups = bbs.run_on(server_url("nntp", relay.port()), "<Down><Up>Q");
  ASSERT_EQ(groups.status, 0) << groups.err << groups.last().dump();
  EXPECT_EQ(relay.connections(), 0);

  auto server = bbs.run_on(server_url("nntp", relay.port()), kTour);
  ASSERT_EQ(server.status, 0) << server.err << server.last().dump();
  expect_same_screens(spool, server);
  // The viewer got the same file, by the same name.
  EXPECT_EQ(bbs.viewed(), spoolViewed);
  EXPECT_EQ(tptest::read_file(saved), spoolSaved);
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{"SAVED.TXT"});

  // One connection; the overview a page (or a stretch the filter examines)
  // at a time, never a command per article; the article viewed and saved
  // fetched once.
  EXPECT_EQ(relay.connections(), 1);
  EXPECT_EQ(relay.count_of("MODE"), 1);
  EXPECT_EQ(relay.count_of("ARTICLE"), 1);
  EXPECT_EQ(relay.count_of("HEAD") + relay.count_of("STAT") + relay.count_of("BODY"), 0);
  int listings = relay.count_of("LISTGROUP");
  EXPECT_GE(listings, 4);
  EXPECT_LE(relay.count_of("OVER"), listings + 1);
  for (const std::string& c : relay.commands()) {
    if (c.rfind("OVER ", 0) == 0) {
      EXPECT_NE(c.find('-'), std::string::npos) << c;
    }
  }
}

TEST_F(NntpDrive, ReconnectsOnceAfterADropInTheMiddleOfAPage) {
  Nnrpd nnrpd(*innd_, "plain", "plain");
  ASSERT_TRUE(nnrpd.up());
  ServerBbs bbs("nntp_drive_drop");
  auto spool = bbs.run_on(innd_->spool(), "<Enter>Q");
  ASSERT_EQ(spool.status, 0) << spool.err;

  // Cut once: the door connects again, selects the group again and asks
  // again; the caller sees nothing of it.
  {
    Relay relay(nnrpd.port(), 1);
    auto r = bbs.run_on(server_url("nntp", relay.port()), "<Enter>Q");
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    expect_same_screens(spool, r);
    EXPECT_EQ(relay.connections(), 2);
    std::vector<std::string> commands = relay.commands();
    auto over = std::find_if(commands.begin(), commands.end(),
                             [](const std::string& c) { return c.rfind("OVER ", 0) == 0; });
    ASSERT_NE(over, commands.end());
    std::vector<std::string> after(over + 1, commands.end());
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(after[0], "MODE READER");
    EXPECT_EQ(after[1], "GROUP tp.test");
    EXPECT_EQ(after[2], *over);
  }
  // Cut every time: a box names the server and what happened, the group
  // shows as empty and the session goes on.
  {
    Relay relay(nnrpd.port(), 1000);
    auto r = bbs.run_on(server_url("nntp", relay.port()), "<Enter>  Q");
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    std::string box = "!!! NEWS SERVER 127.0.0.1:" + std::to_string(relay.port()) +
                      ": THE SERVER CLOSED THE CONNECTION !!!";
    EXPECT_NE(r.find(box), nullptr) << r.before_key(2).dump();
    EXPECT_NE(r.find("!!! NO NEWS ARE GOOD NEWS !!!"), nullptr) << r.before_key(3).dump();
    EXPECT_EQ(relay.connections(), 2);
    EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{});
  }
}

TEST_F(NntpDrive, AServerThatIsDown) {
  ServerBbs bbs("nntp_drive_down");
  int port = nntptest::free_port();
  auto r = bbs.run_on(server_url("nntp", port), "<Enter>  Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  std::string box = "!!! NEWS SERVER 127.0.0.1:" + std::to_string(port) +
                    ": CANNOT CONNECT: CONNECTION REFUSED !!!";
  EXPECT_NE(r.find(box), nullptr) << r.before_key(2).dump();
  EXPECT_NE(r.find("!!! NO NEWS ARE GOOD NEWS !!!"), nullptr) << r.before_key(3).dump();
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{});
}

TEST_F(NntpDrive, TlsFromTheStartAndAfterStartTls) {
  Nnrpd tls(*innd_, "tls", "tls");
  Nnrpd starttls(*innd_, "starttls", "starttls");
  ASSERT_TRUE(tls.up() && starttls.up());
  ServerBbs bbs("nntp_drive_tls");
  auto spool = bbs.run_on(innd_->spool(), "<Enter><Enter>Q");
  ASSERT_EQ(spool.status, 0) << spool.err;
  std::string spoolViewed = bbs.viewed();

  struct Case {
    std::string drive;
    std::string ca;
  } cases[] = {
      {server_url("nntps", tls.port()), tls.ca_file()},
      {server_url("nntp", starttls.port(), "localhost") + "?starttls", starttls.ca_file()},
  };
  for (const Case& c : cases) {
    auto r = bbs.run_on(c.drive, "<Enter><Enter>Q", {{"TIDEPOOL_NNTP_CAFILE", c.ca}});
    ASSERT_EQ(r.status, 0) << c.drive << r.err << r.last().dump();
    expect_same_screens(spool, r);
    EXPECT_EQ(bbs.viewed(), spoolViewed);
  }
  // Without the test's CA the certificate is not taken.
  auto r = bbs.run_on(server_url("nntps", tls.port()), "<Enter>  Q");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.find("CERTIFICATE NOT ACCEPTED"), nullptr) << r.before_key(2).dump();
}

TEST_F(NntpDrive, PasswordRightWrongAndMissing) {
  Nnrpd nnrpd(*innd_, "auth", "auth");
  ASSERT_TRUE(nnrpd.up());
  ServerBbs bbs("nntp_drive_auth");
  auto spool = bbs.run_on(innd_->spool(), "<Enter>Q");
  ASSERT_EQ(spool.status, 0) << spool.err;
  std::string drive = server_url("nntp", nnrpd.port());

  tptest::write_file(bbs.root + "/netrc", "machine 127.0.0.1 login reader password right\n");
  auto r = bbs.run_on(drive, "<Enter>Q", {{"TIDEPOOL_NNTP_AUTH", bbs.root + "/netrc"}});
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  expect_same_screens(spool, r);

  tptest::write_file(bbs.root + "/netrc-wrong",
                     "machine 127.0.0.1 login reader password wrong-secret\n");
  r = bbs.run_on(drive, "<Enter>  Q", {{"TIDEPOOL_NNTP_AUTH", bbs.root + "/netrc-wrong"}});
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const tptest::ScreenShot* box = r.find("!!! NEWS SERVER 127.0.0.1:");
  ASSERT_NE(box, nullptr) << r.before_key(2).dump();
  EXPECT_TRUE(box->contains(": 481 ")) << box->dump();
  // The password shows nowhere.
  for (const auto& s : r.screens) EXPECT_FALSE(s.contains("SECRET") || s.contains("secret"));
  EXPECT_EQ(r.err.find("secret"), std::string::npos);
  EXPECT_EQ(r.out.find("secret"), std::string::npos);

  // No login configured: the server's demand is named.
  r = bbs.run_on(drive, "<Enter>  Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find(": LOGIN WANTED, NONE CONFIGURED !!!"), nullptr) << r.before_key(2).dump();
}

// The viewer holds while the call ends: the cache of fetched articles goes
// with the process. Filtered viewing writes the copy from the fetched
// article.
TEST_F(NntpDrive, AHangUpWhileViewingLeavesNoCache) {
  Nnrpd nnrpd(*innd_, "plain", "plain");
  ASSERT_TRUE(nnrpd.up());
  ServerBbs bbs("nntp_drive_hangup");
  std::string view = "#!/bin/sh\ncat \"$1\" > '" + bbs.root + "/viewed.log'\ntouch '" + bbs.root +
                     "/started'\nwhile [ ! -e '" + bbs.root + "/release' ]; do sleep 0.01; done\n";
  tptest::write_file(bbs.host("bin/view"), view);
  tptest::write_file(bbs.user_dir() + "/usertp.cfg",
                     tptest::usertp_cfg(57, 0, {"Subject:", "From:"}));
  tptest::RunOptions options = bbs.options(
      "<Enter><Down><Enter>",
      {{"TIDEPOOL_DRIVES", "C=" + bbs.root + ";N=" + server_url("nntp", nnrpd.port())}});
  tptest::ReaderProcess reader = tptest::start_reader(options);
  for (int i = 0; i < 3000 && !fs::exists(bbs.root + "/started"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(bbs.root + "/started"));
  // Fetched while the caller views it.
  std::vector<std::string> during = bbs.leftovers();
  kill(reader.pid(), SIGHUP);
  tptest::write_file(bbs.root + "/release", "");
  tptest::RunResult r = reader.finish();
  EXPECT_EQ(r.status, 128 + SIGHUP) << r.err;
  // The cache and the filtered copy beside the setup file.
  EXPECT_EQ(during.size(), 3u);
  EXPECT_EQ(std::count_if(during.begin(), during.end(),
                          [](const std::string& n) { return n.rfind("NNTP", 0) == 0; }),
            1);
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{"usertp.cfg"});
  // The header lines asked for, in the copy's text mode, then the body.
  std::string body;
  for (int i = 0; i < 15; ++i) body += "Line " + std::to_string(i) + " of article 2.\n";
  EXPECT_EQ(bbs.viewed(),
            "From: Carol Q. Public <carol@peer.example>\r\nSubject: Topic 23\r\n\n" + body);
}

// The table from the server's group list; P and F through the server's
// POST, the follow-up quoting the article fetched from it; a server that
// takes no posts leaves the text kept with its answer shown.
TEST_F(NntpDrive, TableFromTheServerAndPostsThroughIt) {
  Nnrpd nnrpd(*innd_, "plain", "plain");
  Nnrpd readonly(*innd_, "readonly", "readonly");
  ASSERT_TRUE(nnrpd.up() && readonly.up());
  ServerBbs bbs("nntp_drive_post");
  // A reader server takes From addresses with a domain only.
  bbs.staticText =
      "node: testnode.example\norgan: Test Site\ntimezone: MEZ\nuser: c:\\waffle\\user\n";
  std::string drive = server_url("nntp", nnrpd.port());
  fs::create_directories(bbs.host("door-bin"));
  fs::create_symlink(NNTP_RNEWS_BINARY, bbs.host("door-bin/RNEWS"));
  tptest::write_file(bbs.host("bin/edit"),
                     "#!/bin/sh\nprintf '%s\\r\\n' 'Written in the door.' >> \"$1\"\n");
  chmod(bbs.host("bin/edit").c_str(), 0755);
  tptest::write_file(bbs.host("inn-bridge.conf"), "tables " + bbs.host("waffle/bin") + "\n");
  bbs.writeTables = false;
  auto sync = [&] {
    return std::system((std::string(NNTP_SYNC_BINARY) + " " + drive +
                        " N: " + nntptest::shell_quote(bbs.host("inn-bridge.conf")))
                           .c_str());
  };
  ASSERT_EQ(sync(), 0);
  std::map<std::string, std::string> env = {{"PATH", bbs.host("door-bin") + ":/usr/bin:/bin"}};

  auto r = bbs.run_on(drive, "P<Enter>Posted through the server<Enter>YQ", env);
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  std::string posted = innd_->spool() + "/tp/test/25";
  for (int i = 0; i < 100 && !fs::exists(posted); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(posted)) << r.err << r.last().dump();
  std::string text = tptest::read_file(posted);
  EXPECT_NE(text.find("\nSubject: Posted through the server\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\nWritten in the door.\n"), std::string::npos) << text;
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{});

  // After the next sync the group has it as new; F quotes it.
  ASSERT_EQ(sync(), 0);
  bbs.joinText = "tp.quiet 1\ntp.test 24\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  r = bbs.run_on(drive, "<Enter>FYYQ", env);
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& list = r.before_key(2);
  EXPECT_TRUE(list.contains("New:    1")) << list.dump();
  EXPECT_TRUE(list.contains("<John Smith>")) << list.dump();
  std::string follow = innd_->spool() + "/tp/test/26";
  for (int i = 0; i < 100 && !fs::exists(follow); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(follow)) << r.err << r.last().dump();
  std::string reply = tptest::read_file(follow);
  EXPECT_NE(reply.find("\nSubject: Re: Posted through the server\n"), std::string::npos) << reply;
  std::size_t idAt = text.find("\nMessage-ID: ");
  ASSERT_NE(idAt, std::string::npos);
  std::string id = text.substr(idAt + 13, text.find('\n', idAt + 1) - idAt - 13);
  std::size_t refs = reply.find("\nReferences: ");
  ASSERT_NE(refs, std::string::npos) << reply;
  EXPECT_NE(reply.substr(refs, reply.find('\n', refs + 1) - refs).find(id), std::string::npos)
      << reply;
  EXPECT_NE(reply.find("Written in the door."), reply.rfind("Written in the door.")) << reply;
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{});

  // A server that takes no posts: its answer is shown, the text kept.
  env["TIDEPOOL_NNTP_POST"] = server_url("nntp", readonly.port());
  r = bbs.run_on(drive, " NP<Enter>Not taken<Enter>Y Q", env);
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  bool shown = false;
  for (const auto& s : r.screens) shown = shown || s.contains(": 440 ");
  EXPECT_TRUE(shown) << r.err << r.last().dump();
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{"UNSENT.001"});
}

// A server that takes the connection and says nothing: a hang-up ends the
// wait for its greeting at once, not when the time limit runs out.
TEST(NntpDriveSilentServer, AHangUpEndsTheWait) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ServerBbs bbs("nntp_drive_silent");
  tptest::RunOptions options = bbs.options(
      "<Enter>",
      {{"TIDEPOOL_DRIVES", "C=" + bbs.root + ";N=" + server_url("nntp", ntohs(a.sin_port))},
       {"TIDEPOOL_NNTP_TIMEOUT", "50"}});
  tptest::ReaderProcess reader = tptest::start_reader(options);
  int held = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(held, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto signalled = std::chrono::steady_clock::now();
  kill(reader.pid(), SIGHUP);
  tptest::RunResult r = reader.finish();
  auto waited = std::chrono::steady_clock::now() - signalled;
  close(held);
  close(listener);
  EXPECT_EQ(r.status, 128 + SIGHUP) << r.err << r.last().dump();
  EXPECT_LT(waited, std::chrono::seconds(20));
  EXPECT_EQ(bbs.leftovers(), std::vector<std::string>{});
}

// Two BBS hosts, each with its own table and callers, share one INN over
// NNTP: 200 callers at once each post an article and read a page. Every
// post is in INN once and shows on the other host after its sync, and every
// session ends as the caller ended it.
TEST_F(NntpDrive, TwoHostsTwoHundredCallersOneServer) {
  constexpr int kCallersPerHost = 100;
  Nnrpd nnrpd(*innd_, "plain", "plain");
  ASSERT_TRUE(nnrpd.up());
  std::string drive = server_url("nntp", nnrpd.port());
  std::vector<std::unique_ptr<ServerBbs>> hosts;
  auto sync = [&](ServerBbs& bbs) {
    return std::system((std::string(NNTP_SYNC_BINARY) + " " + drive +
                        " N: " + nntptest::shell_quote(bbs.host("inn-bridge.conf")))
                           .c_str());
  };
  for (const char* tag : {"nntp_drive_scale_a", "nntp_drive_scale_b"}) {
    auto bbs = std::make_unique<ServerBbs>(tag);
    bbs->staticText = "node: host" + std::string(1, tag[17]) +
                      ".example\norgan: Test Site\ntimezone: MEZ\nuser: c:\\waffle\\user\n";
    fs::create_directories(bbs->host("door-bin"));
    fs::create_symlink(NNTP_RNEWS_BINARY, bbs->host("door-bin/RNEWS"));
    tptest::write_file(bbs->host("bin/edit"),
                       "#!/bin/sh\nprintf '%s\\r\\n' 'Written in the door.' >> \"$1\"\n");
    chmod(bbs->host("bin/edit").c_str(), 0755);
    tptest::write_file(bbs->host("inn-bridge.conf"), "tables " + bbs->host("waffle/bin") + "\n");
    bbs->writeTables = false;
    bbs->write();
    ASSERT_EQ(sync(*bbs), 0);
    for (int c = 0; c < kCallersPerHost; ++c) {
      std::string dir = bbs->host("waffle/user/c" + std::to_string(c));
      fs::create_directories(dir);
      tptest::write_file(dir + "/join", "tp.test 0\r\n");
    }
    hosts.push_back(std::move(bbs));
  }

  auto start = std::chrono::steady_clock::now();
  std::vector<tptest::ReaderProcess> callers;
  for (auto& bbs : hosts) {
    for (int c = 0; c < kCallersPerHost; ++c) {
      std::string login = "c" + std::to_string(c);
      tptest::RunOptions o =
          bbs->options("P<Enter>Post of " + login + " on " +
                           bbs->root.substr(bbs->root.rfind('/') + 1) + "<Enter>Y<Enter>Q",
                       {{"TIDEPOOL_DRIVES", "C=" + bbs->root + ";N=" + drive},
                        {"PATH", bbs->host("door-bin") + ":/usr/bin:/bin"}});
      o.args = {"c:\\tidepool.cfg", login, "1", "100", "Caller", login};
      o.timeoutSeconds = 240;
      callers.push_back(tptest::start_reader(o));
    }
  }
  int ended = 0;
  for (auto& caller : callers) {
    tptest::RunResult r = caller.finish();
    EXPECT_EQ(r.status, 0) << r.err << r.last().dump();
    ended +=
        r.status == 0 && r.last().header == "--- exit 0 ---" && r.find("Group: TP.TEST") != nullptr;
  }
  auto took = std::chrono::steady_clock::now() - start;
  std::printf(
      "%d callers on two hosts posted and read a page in %lld ms\n",
      static_cast<int>(callers.size()),
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_EQ(ended, 2 * kCallersPerHost);

  // Every post once in INN.
  std::map<std::string, int> subjects;
  for (int n = 25; fs::exists(innd_->spool() + "/tp/test/" + std::to_string(n)); ++n) {
    std::string text = tptest::read_file(innd_->spool() + "/tp/test/" + std::to_string(n));
    std::size_t at = text.find("\nSubject: ");
    ASSERT_NE(at, std::string::npos);
    ++subjects[text.substr(at + 10, text.find('\n', at + 1) - at - 10)];
  }
  EXPECT_EQ(subjects.size(), static_cast<std::size_t>(2 * kCallersPerHost));
  for (const auto& [subject, count] : subjects) EXPECT_EQ(count, 1) << subject;

  // Host B after its sync: all 200 are new for a caller who had read 24,
  // ten pages of 20.
  ServerBbs& b = *hosts[1];
  ASSERT_EQ(sync(b), 0);
  b.joinText = "tp.test 24\n";
  b.config[8] = "1000";
  auto r = b.run_on(drive, "<Enter>Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_TRUE(r.before_key(2).contains("Pages: 10")) << r.before_key(2).dump();
}

}  // namespace
