// A hang-up or termination while a group is open ends the reader as Q does:
// the marks of the page are saved, the run's temporary files removed, the
// status tells the signal. The kill test signals at random moments, during
// page views and join rewrites alike.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

// A site with alt.test holding articles 1..count and a viewer that logs the
// file it shows and, when `hold` is set, waits until the test lets it go.
struct HangupSite : tptest::FixtureSite {
  HangupSite(const std::string& tag, int count, bool hold) : FixtureSite(tag) {
    add_group("alt.test", count);
    for (int n = 1; n <= count; ++n)
      add_article("alt/test", n, "From: a@b\nSubject: s" + std::to_string(n) + "\n\nbody\n");
    fs::create_directories(host("bin"));
    std::string script = "#!/bin/sh\necho \"$1\" >> '" + root + "/viewed'\n";
    if (hold)
      script += "touch '" + root + "/started'\nwhile [ ! -e '" + root +
                "/release' ]; do sleep 0.01; done\n";
    tptest::write_file(host("bin/view"), script);
    chmod(host("bin/view").c_str(), 0755);
    // Filtered viewing: every view makes a temporary copy.
    tptest::write_file(user_dir() + "/usertp.cfg", tptest::usertp_cfg(57, 0, {"Subject:"}));
  }
  std::string join() const { return tptest::read_file(user_dir() + "/join"); }
  int temp_files() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(user_dir())) n += e.path().extension() == ".$$$";
    return n;
  }
  // How many views the viewer started.
  int views() const {
    std::string log = fs::exists(root + "/viewed") ? tptest::read_file(root + "/viewed") : "";
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }
};

bool wait_for(const std::string& path) {
  for (int i = 0; i < 3000 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return fs::exists(path);
}

TEST(Hangup, SignalWhileAGroupIsOpenSavesItsMarks) {
  for (int sig : {SIGHUP, SIGTERM}) {
    HangupSite site("hangup", 3, true);
    site.joinText = "# mine\nalt.test 0\n";
    site.write();
    // Open the group and view article 2; the signal comes while it is shown.
    tptest::ReaderProcess reader = tptest::start_reader(site.options("<Enter><Down><Enter>"));
    ASSERT_TRUE(wait_for(site.root + "/started"));
    kill(reader.pid(), sig);
    tptest::write_file(site.root + "/release", "");
    tptest::RunResult r = reader.finish();
    EXPECT_EQ(r.status, 128 + sig) << r.err;
    EXPECT_EQ(r.last().header, "--- exit " + std::to_string(128 + sig) + " ---");
    // Article 1 is still unread: the join mark stays, article 2 is kept
    // beside it.
    EXPECT_EQ(site.join(), "# mine\r\nalt.test 0\r\n") << sig;
    EXPECT_EQ(tptest::read_file(site.user_dir() + "/join.RNG"), "alt.test 2\r\n") << sig;
    EXPECT_EQ(site.temp_files(), 0) << sig;
    EXPECT_FALSE(r.find("?")) << "no question is asked";
  }
}

// At least 200 runs, each signalled once at a random moment of a run that
// views articles and leaves the group again and again, so that the signal
// lands in page builds, views, rewrites of a long join file and the group
// list; at least 120 of them signalled while the reader ran. Every time the
// join file is complete and holds the newest article viewed.
//
// The moments range over an undisturbed run timed anew every tenth run: on a
// machine whose load changes, a run timed once at the start would put the
// moments past the end of the later runs, or crowd them into their start.
TEST(Hangup, KillAtRandomMomentsLosesNothing) {
  HangupSite site("hangup_kill", 8, false);
  std::string filler;
  for (int i = 0; i < 500; ++i) filler += "# line " + std::to_string(i) + "\n";
  site.joinText = filler + "alt.test 0\n" + filler;
  site.write();
  const std::string joinPath = site.user_dir() + "/join";
  const std::string before = tptest::read_file(joinPath);
  const std::string keys =
      "<Enter><Enter>G<Enter><Enter>G<Enter><Enter>G<Enter><Enter>G"
      "<Enter><Enter>G<Enter><Enter>G<Enter><Enter>GQ";
  const tptest::RunOptions options = site.options(keys);
  constexpr int kRuns = 200;
  constexpr int kSignalled = 120;
  constexpr int kMostRuns = 400;

  int failures = 0;
  // A run's end: the join file complete and holding the newest article
  // viewed, nothing left behind. The hang-up ends a viewer that runs: its
  // article counts as read, even when the viewer was ended before it could
  // log the view.
  auto check = [&](const tptest::RunResult& r, const std::string& what) {
    auto expected = [&](int views) {
      std::string text = before;
      text.replace(text.find("alt.test 0"), 10, "alt.test " + std::to_string(views));
      return text;
    };
    std::string join = tptest::read_file(joinPath);
    bool marked = join == expected(site.views()) ||
                  (r.status == 128 + SIGHUP && join == expected(site.views() + 1));
    bool ok = (r.status == 128 + SIGHUP || r.status == 0) && marked &&
              !fs::exists(joinPath + ".NEW") && site.temp_files() == 0;
    if (!ok) {
      ++failures;
      ADD_FAILURE() << what << ": status " << r.status << ", views " << site.views()
                    << ", temp files " << site.temp_files() << "\n"
                    << r.err << (r.screens.empty() ? "" : r.last().dump());
    }
  };
  auto reset = [&] {
    tptest::write_file(joinPath, before);
    fs::remove(site.root + "/viewed");
  };

  std::mt19937 random(15);
  long span = 0;  // microseconds of an undisturbed run
  int signalled = 0;
  int run = 0;
  for (; run < kMostRuns && failures < 5 && (run < kRuns || signalled < kSignalled); ++run) {
    if (run % 10 == 0) {
      reset();
      auto t0 = std::chrono::steady_clock::now();
      tptest::RunResult whole = tptest::run_reader(options);
      span = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - t0)
                                   .count());
      EXPECT_EQ(whole.status, 0) << whole.err;
      check(whole, "undisturbed run before run " + std::to_string(run));
    }
    reset();
    tptest::ReaderProcess reader = tptest::start_reader(options);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random)));
    kill(reader.pid(), SIGHUP);
    tptest::RunResult r = reader.finish();
    signalled += r.status == 128 + SIGHUP;
    check(r, "run " + std::to_string(run));
  }
  EXPECT_GE(signalled, kSignalled) << "of " << run << " runs";
}

}  // namespace
