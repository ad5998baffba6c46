// Start-up of the built reader: the console phase's messages and statuses,
// and the first boxes of the screen phase.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace {

using tptest::RunResult;

// Tests that look past the banner first check that stderr begins with it and then cut it off by
// its length, so a change to one character here must match the reader exactly.
const char* kBanner = "\n********** TIDEPOOL, a newsreader for Waffle, version 2.58 **********\n\n";

// A site with its configuration file and static file, but no group table and
// no join file: start-up stops before either is needed, or misses the table.
class Startup : public testing::Test {
 protected:
  tptest::FixtureSite site{"startup"};
  // Copied from the site once, so it has to be declared after site: members are built in
  // declaration order. It stays untouched when run() overwrites site.args.
  const std::vector<std::string> defaultArgs = site.args;
  void SetUp() override {
    site.writeTables = false;
    site.writeJoin = false;
  }

  // The arguments given here stay in the site after the run. That does not leak into later cases,
  // because args() starts from defaultArgs and not from site.args.
  RunResult run(std::vector<std::string> args, const std::string& keys = "",
                std::map<std::string, std::string> env = {}) {
    site.args = std::move(args);
    return site.run(keys, std::move(env));
  }
  // Index 1 is the login name, following the order in the usage text; index 0 is the config file.
  std::vector<std::string> args(const std::string& login = "guest") const {
    std::vector<std::string> a = defaultArgs;
    a[1] = login;
    return a;
  }
};

// Three arguments are one too few and seven are one too many: the next test gets as far as the
// config file with four, and the usage text lists six.
TEST_F(Startup, WrongArgumentCountShowsUsageWithOneKeyWait) {
  for (std::vector<std::string> a : {std::vector<std::string>{"c:\\tp.cfg", "guest", "1"},
                                     {"c:\\tp.cfg", "guest", "1", "2", "3", "4", "5"}}) {
    RunResult r = run(a, "x");
    // An exit status keeps only the low eight bits, so 254 is -2 and 255, in later tests, is -1.
    EXPECT_EQ(r.status, 254);
    ASSERT_EQ(r.err.rfind(kBanner, 0), 0u) << r.err;
    std::string usage = r.err.substr(std::string(kBanner).size());
    EXPECT_EQ(usage.rfind("TIDEPOOL <d:config file> <login name> <group> <access> <first name> "
                          "<last name> \n        config file: line 1: <d:system path>\n",
                          0),
              0u);
    EXPECT_NE(usage.find("\n\n                          PRESS ANY KEY\n\n           <login name>"),
              std::string::npos);
    EXPECT_NE(usage.find("Example with WAFFLE variable: tidepool tidepool.cfg %A %G %a %W\n"),
              std::string::npos);
    std::string tail = "\n          following names $$$1.uue, $$$2.uue...\n\n";
    // Must stop the test here: with a shorter text the subtraction below would wrap round and
    // substr would throw.
    ASSERT_GT(usage.size(), tail.size());
    EXPECT_EQ(usage.substr(usage.size() - tail.size()), tail);
    EXPECT_TRUE(r.out.empty());
  }
}

// Each case spoils one thing in an otherwise usable start. No keys are scripted, and both output
// streams are compared whole, so an extra line on either one fails the case.
TEST_F(Startup, ConsolePhaseFailures) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int configLine;  // replaced line, -1 none
    std::string lineText;
    // Only the message moves to stdout; the banner is expected on stderr in both kinds of case.
    bool onStdout;
    std::string message;
  };
  std::vector<Case> cases = {
      {"no config",
       {"c:\\none.cfg", "guest", "1", "1"},
       {},
       -1,
       "",
       false,
       "!!! CONFIG FILE NOT FOUND !!!"},
      {"empty line", args(), {}, 4, "", false, "!!! CONFIG FILE ERROR (UUENCODE NAME) !!!"},
      {"no backslash", args(), {}, 0, "waffle", false, "!!! CAN'T FIND WAFFLE BIN !!!"},
      {"zero groups", args(), {}, 6, "0", false, "!!! CONFIG FILE ERROR (MAX GROUPS) !!!"},
      {"too many groups", args(), {}, 6, "1008", true, "!!! TOO MANY GROUPS WANTED !!!"},
      {"page over group",
       args(),
       {},
       8,
       "19",
       true,
       "!!! NEWS / PAGE MUST BIGGER THAN NEWS AT ALL !!!"},
      {"little memory",
       args(),
       {{"TIDEPOOL_FREE_MEMORY", "100000"}},
       -1,
       "",
       false,
       "!!! MEMORY OVERFLOW ERROR !!!"},
  };
  // The login becomes the last part of the user directory's path, so an empty name, the parent
  // directory, a separator and a blank are all refused.
  for (const char* login : {"", "..", "a\\b", "x y"}) {
    cases.push_back({std::string("login ") + login,
                     args(login),
                     {},
                     -1,
                     "",
                     false,
                     "!!! LOGIN NAME NOT USABLE AS USER DIRECTORY !!!"});
  }
  for (const Case& k : cases) {
    // The site is shared by all cases. The changed line is put back straight after the run, or the
    // next case would stop at this case's error.
    std::vector<std::string> saved = site.config;
    if (k.configLine >= 0)
      site.config[k.configLine] = k.lineText;
    RunResult r = run(k.args, "", k.env);
    site.config = saved;
    EXPECT_EQ(r.status, 254) << k.what;
    std::string expected = k.message + "\n\n";
    if (k.onStdout) {
      EXPECT_EQ(r.out, expected) << k.what;
      EXPECT_EQ(r.err, kBanner) << k.what;
    } else {
      EXPECT_EQ(r.err, kBanner + expected) << k.what;
      EXPECT_EQ(r.out, "") << k.what;
    }
  }
}

TEST_F(Startup, FreeMemoryMustStayAtLeast120000AfterBothLists) {
  // The lists take 21 x 93 + 51 x 65 = 5268 bytes; exactly 120000 left goes
  // on into the screen phase (which then misses the group table).
  struct Case {
    const char* freeMemory;
    int status;
    bool memoryMessage;
  };
  // 125267 - 5268 leaves 119999, one byte short, and 125268 - 5268 leaves exactly 120000. The
  // different status shows that the second run got past the memory check.
  const Case cases[] = {{"125267", 254, true}, {"125268", 255, false}};
  for (const Case& k : cases) {
    RunResult r = run(args(), "x", {{"TIDEPOOL_FREE_MEMORY", k.freeMemory}});
    EXPECT_EQ(r.status, k.status) << k.freeMemory;
    EXPECT_EQ(r.err.find("!!! MEMORY OVERFLOW ERROR !!!") != std::string::npos, k.memoryMessage)
        << k.freeMemory;
  }
}

TEST_F(Startup, MalformedDriveMapIsOneLine) {
  RunResult r = run(args(), "", {{"TIDEPOOL_DRIVES", "C=relative"}});
  EXPECT_EQ(r.status, 254);
  ASSERT_EQ(r.err.rfind(kBanner, 0), 0u);
  std::string rest = r.err.substr(std::string(kBanner).size());
  EXPECT_FALSE(rest.empty());
  // The first line end must be the second to last character: one line of message, then the empty
  // line that closes it.
  EXPECT_EQ(rest.find('\n'), rest.size() - 2) << rest;
}

TEST_F(Startup, MissingStaticFileIsABoxAndStatusMinusTwo) {
  site.writeStatic = false;
  RunResult r = run(args(), "x");
  EXPECT_EQ(r.status, 254);
  // front() and last() need at least one screen, so a run that drew nothing has to end the test
  // here.
  ASSERT_FALSE(r.screens.empty());
  const tptest::ScreenShot& box = r.screens.front();
  EXPECT_EQ(box.header, "--- key 1 ---");
  // The message has 29 characters and the frame adds one column on each side, which makes 31.
  // Starting at column 25 centres it on 80 columns.
  EXPECT_EQ(box.text(11, 25, 31), "║!!! STATIC FILE NOT FOUND !!!║");
  EXPECT_EQ(box.text(12, 33, 15), " PRESS ANY KEY ");
  EXPECT_EQ(r.last().header, "--- exit 254 ---");
  EXPECT_EQ(r.last().cursorRow, 23);
  EXPECT_EQ(r.last().cursorCol, 0);
}

TEST_F(Startup, UserDirectoryThatDoesNotFitIsRefused) {
  // 114 characters of USER, a backslash and a login of 5: one past the 119
  // of userDir.
  site.staticText = "user: c:\\" + std::string(111, 'u') + "\n";
  RunResult r = run(args(), "x");
  EXPECT_EQ(r.status, 255);
  ASSERT_FALSE(r.screens.empty());
  // Searches the whole row, so the box may start at any column.
  EXPECT_NE(
      r.screens.front().text(11).find("!!! USER DIRECTORY ENTRY IN STATIC FILE NOT CORRECT !!!"),
      std::string::npos);
}

}  // namespace

namespace {

// Does not use the Startup fixture, which switches the group table and the join file off; a full
// start needs both.
TEST(StartupSite, FullStartAndQuitFromTheGroupList) {
  tptest::FixtureSite site("frame-full");
  site.add_group("alpha", 3);
  // The join file already stands at 3, the number the group was added with, which is why nothing
  // is new.
  site.joinText = "alpha 3\n";
  site.config[7] = "5";  // news per page
  // Nothing is new: a notice, then the offer to quit.
  tptest::RunResult r = site.run("xyq", {}, true);
  ASSERT_FALSE(r.screens.empty()) << r.err;
  EXPECT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(r.out, "\n");
  EXPECT_EQ(r.last().header, "--- exit 0 ---");
  EXPECT_EQ(r.last().cursorRow, 23);
  EXPECT_EQ(r.last().cursorCol, 0);
}

}  // namespace
