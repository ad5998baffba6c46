// The door started by a BBS package with a drop file: the caller's
// directory is made for a new caller, a bad drop file or setting is refused
// with a message, and the limits of the call end it by themselves, also
// while an outside program runs, saving the marks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

const char* kBanner = "\n********** TIDEPOOL, a newsreader for Waffle, version 2.58 **********\n\n";

// DOOR.SYS in its 52-line form for "Rosa Marina Otter", known as `alias`,
// level 100, with `seconds` left; its first `count` lines only.
std::string door_sys(const std::string& alias, long seconds, std::size_t count = 52) {
  std::vector<std::string> lines = {"COM1:",
                                    "57600",
                                    "8",
                                    "1",
                                    "57600",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "Rosa Marina Otter",
                                    "Monterey, CA",
                                    "831-555-0100",
                                    "831-555-0101",
                                    "NOPE",
                                    "100",
                                    "12",
                                    "01/02/26",
                                    std::to_string(seconds),
                                    std::to_string(seconds / 60),
                                    "GR",
                                    "25",
                                    "N",
                                    "1,2,3",
                                    "1",
                                    "01/01/99",
                                    "7",
                                    "Z",
                                    "0",
                                    "0",
                                    "0",
                                    "999999",
                                    "04/01/80",
                                    "X:\\MAIN\\",
                                    "X:\\GEN\\",
                                    "Sysop",
                                    alias,
                                    "00:05",
                                    "Y",
                                    "Y",
                                    "Y",
                                    "7",
                                    "10",
                                    "07/07/90",
                                    "12:00",
                                    "12:00",
                                    "9999",
                                    "0",
                                    "0",
                                    "0",
                                    "None",
                                    "0",
                                    "0"};
  lines.resize(count);
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// alt.test with three articles; the caller's marks at 0.
struct DoorSite : tptest::FixtureSite {
  explicit DoorSite(const std::string& tag) : FixtureSite(tag) {
    add_group("alt.test", 3);
    for (int n = 1; n <= 3; ++n)
      add_article("alt/test", n, "From: a@b\nSubject: s" + std::to_string(n) + "\n\nbody\n");
    joinText = "alt.test 0\n";
  }
  // The viewer stays until it is ended.
  void viewer_that_stays() {
    fs::create_directories(host("bin"));
    tptest::write_file(host("bin/view"),
                       "#!/bin/sh\ntouch '" + root + "/viewing'\nexec sleep 600\n");
    chmod(host("bin/view").c_str(), 0755);
  }
  void drop_args(const std::string& file, const std::string& bytes) {
    tptest::write_file(host(file), bytes);
    args = {"c:\\tidepool.cfg", "--drop", host(file)};
  }
};

TEST(DropStart, NewCallerGetsADirectoryNamedAfterTheAlias) {
  DoorSite site("drop-new");
  site.writeJoin = false;
  site.drop_args("DOOR.SYS", door_sys("Sea Otter", 3600));
  site.args.push_back("5");
  std::string home = site.host("waffle/user/Sea_Otter");
  ASSERT_FALSE(fs::exists(home));
  // No join file yet: yes to inserting, Enter and yes on alt.test, E ends
  // the insert screen, q the list.
  tptest::RunResult r = site.run("<Enter>y<Enter>yeq");
  EXPECT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_TRUE(fs::is_directory(home));
  EXPECT_NE(tptest::read_file(home + "/join").find("alt.test"), std::string::npos);
  EXPECT_EQ(r.err, kBanner);
}

TEST(DropStart, BadDropFileOrSettingIsRefused) {
  DoorSite site("drop-bad");
  struct Case {
    std::size_t lines;
    std::vector<std::string> extra;
    std::map<std::string, std::string> env;
    std::string message;
  } cases[] = {
      {14,
       {},
       {},
       "!!! DROP FILE " + site.host("DOOR.SYS") +
           " LINE 15: MISSING (THE FILE ENDS AFTER LINE 14) !!!"},
      {52, {"guests"}, {}, "!!! THE USER GROUP AFTER THE DROP FILE MUST BE A NUMBER !!!"},
      {52,
       {},
       {{"TIDEPOOL_IDLE", "5m"}},
       "TIDEPOOL_IDLE is \"5m\"; it must be a number of seconds (0 for none)."},
  };
  for (const Case& c : cases) {
    site.drop_args("DOOR.SYS", door_sys("Sea Otter", 60, c.lines));
    site.args.insert(site.args.end(), c.extra.begin(), c.extra.end());
    tptest::RunResult r = site.run("x", c.env);
    EXPECT_EQ(r.status, 254) << c.message;
    EXPECT_EQ(r.err, kBanner + c.message + "\n\n");
  }
}

// The end of the time left and the inactivity limit each end the call while
// the viewer runs: the viewer is ended, the message shown, the marks of the
// article being viewed saved, status 0.
TEST(DropStart, LimitsEndTheCallWhileAProgramRuns) {
  struct Case {
    std::string what;
    bool drop;
    std::map<std::string, std::string> env;
    std::string message;
  } cases[] = {
      {"time left", true, {}, "!!! YOUR TIME IS UP: THE DOOR ENDS !!!"},
      {"inactivity", false, {{"TIDEPOOL_IDLE", "3"}}, "!!! NO KEY FOR TOO LONG: THE DOOR ENDS !!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorSite site("drop-limits");
    site.viewer_that_stays();
    if (c.drop) {
      // The alias is the fixture's login: the caller's marks are there.
      site.drop_args("DOOR.SYS", door_sys(site.login, 3));
    }
    auto started = std::chrono::steady_clock::now();
    tptest::RunResult r = site.run("<Enter><Down><Enter>", c.env);
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(site.root + "/viewing"));
    // Article 2 read, article 1 not: the join mark stays below 1, the read
    // article is kept in the read ranges.
    EXPECT_EQ(site.join(), "alt.test 0\r\n");
    EXPECT_EQ(tptest::read_file(site.user_dir() + "/join.RNG"), "alt.test 2\r\n");
    EXPECT_EQ(r.last().header, "--- exit 0 ---");
    EXPECT_TRUE(r.last().contains(c.message)) << r.last().dump();
    // Far below the viewer's ten minutes, with room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(40));
  }
}

}  // namespace
