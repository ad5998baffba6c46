// The INN table sync: INN's active file with bad lines, the spool tree with
// missing and differently cased directories, moderators and the sysop's
// rules, written as the BBS's group table and read back by our table layer
// and by Perl's XBase.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "inn/active_file.h"
#include "inn/group_rules.h"
#include "inn/group_sync.h"
#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

// Only the right end is cut. Numbers come out of the table right-aligned, so tests that use this
// alone still expect the leading blanks, as in "         9" for HIGH_NUM.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The whole part must lie within a single line; a text split over two warnings is not found.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines) {
    if (l.find(part) != std::string::npos)
      return true;
  }
  return false;
}

TEST(InnActive, BadLinesAreLeftOutWithTheirLineNumber) {
  // 200 characters in all, and the parser still takes it. The limit of 80 belongs to the table and
  // is applied later, in build_group_specs.
  const std::string longName = "tp." + std::string(197, 'x');
  const std::string text =
      "# INN keeps no comments, but a sysop may\n"
      "\n"
      "tp.good 0000000012 0000000001 y\r\n"
      "  tp.spaced\t0000000003 0000000001 m  \n"
      "tp.short 0000000012 y\n"
      "tp.flag 0000000012 0000000001 q\n"
      "tp.big 4294967296 0000000001 y\n"
      "tp.bigger 99999999999999999999999 1 y\n"
      "tp.edge 2147483647 0000000001 n\n"
      "tp.over 2147483648 0000000001 n\n"
      "tp.neg -5 0000000001 y\n"
      "tp.good 0000000099 0000000001 y\n"
      "tp.alias 0000000000 0000000001 =tp.good\n" +
      longName + " 0000000001 0000000001 y\n";
  // Warnings come back beside the groups that parsed, so one bad line costs only itself.
  std::vector<std::string> warnings;
  std::vector<inn::ActiveGroup> groups = inn::parse_active(text, warnings);

  std::vector<std::string> names;
  for (const auto& g : groups) names.push_back(g.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"tp.good", "tp.spaced", "tp.edge", "tp.alias", longName}));
  EXPECT_EQ(groups[0].high, 12);
  EXPECT_EQ(groups[1].flag, 'm');
  // 2147483647 is the highest mark accepted; one more, in tp.over, is turned down.
  EXPECT_EQ(groups[2].high, 2147483647);
  EXPECT_EQ(groups[3].flag, '=');
  EXPECT_EQ(groups[3].aliasTarget, "tp.good");

  const std::vector<std::pair<int, std::string>> expected = {
      {5, "expected name, high, low and flag"},
      {6, "unknown flag (tp.flag)"},
      {7, "beyond 2147483647 (tp.big)"},
      {8, "beyond 2147483647 (tp.bigger)"},
      {10, "beyond 2147483647 (tp.over)"},
      {11, "not a number (tp.neg)"},
      {12, "group tp.good repeated"}};
  // This must be an ASSERT: the loop below indexes warnings by the expected count and would run
  // off the end of a shorter list.
  ASSERT_EQ(warnings.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(warnings[i].rfind("active line " + std::to_string(expected[i].first) + ": ", 0), 0u)
        << warnings[i];
    EXPECT_NE(warnings[i].find(expected[i].second), std::string::npos) << warnings[i];
  }
}

TEST(InnRules, BadLinesStopTheSync) {
  // One fault in each: a missing field, a level that is no number, a level of ten digits, a fifth
  // field, a lone "--", and a DIST of 41 characters.
  const std::vector<std::string> bad = {
      "tp.* 10\n",           "tp.* ten 10\n",
      "tp.* 1234567890 1\n", "tp.* 1 2 local extra\n",
      "tp.* - --\n",         "tp.* - - " + std::string(41, 'd') + "\n"};
  for (const auto& line : bad) {
    std::vector<inn::GroupRule> rules;
    std::string err;
    // Unlike a bad active line, a bad rule fails the whole parse. The comment and the good rule in
    // front put the faulty line at 3, which shows that comments are counted too.
    EXPECT_EQ(inn::parse_group_rules("# ok\n* - -\n" + line, rules, err), -1) << line;
    EXPECT_EQ(err.rfind("rules line 3: ", 0), 0u) << err;
  }
  std::vector<inn::GroupRule> rules;
  std::string err;
  // A negative level such as -20 is valid, while "-" by itself means not set and reads back as an
  // empty string.
  ASSERT_EQ(inn::parse_group_rules("* - 10\ntp.* 5 -20 local\ntp.b* 20 20\n", rules, err), 0);
  inn::GroupRule r = inn::rule_for(rules, "tp.binaries");
  // All three patterns match tp.binaries, and the answer is the third line whole. Its missing DIST
  // stays empty; "local" is not carried over from the tp.* line.
  EXPECT_EQ(r.read + "/" + r.post + "/" + r.dist, "20/20/");
  r = inn::rule_for(rules, "tp.test");
  EXPECT_EQ(r.read + "/" + r.post + "/" + r.dist, "5/-20/local");
  r = inn::rule_for(rules, "alt.test");
  EXPECT_EQ(r.read + "/" + r.post + "/" + r.dist, "/10/");
  // 40 characters is the longest DIST accepted, the other side of the 41 refused above.
  ASSERT_EQ(inn::parse_group_rules("* - - " + std::string(40, 'd') + "\n", rules, err), 0) << err;
}

// An INN site in a scratch directory: active, moderators, rules, a spool
// tree, and the BBS's bin directory for the tables.
struct InnSite {
  std::string root;
  inn::BridgeConfig config;

  // Builds the files as well as the paths, so a test can sync at once. A test that needs other
  // input overwrites config.active or the rules after construction.
  explicit InnSite(const std::string& tag) : root(tptest::make_scratch_dir(tag)) {
    config.active = root + "/active";
    config.moderators = root + "/moderators";
    config.rules = root + "/rules";
    config.spool = root + "/spool";
    // Here the DOS root ends in a backslash. The expected DIRs still have a single one after the
    // drive, as in N:\tp\test.
    config.dosSpool = "N:\\";
    config.tables = root + "/bin";
    fs::create_directories(config.tables);
    // tp/test and TP/TEST both exist, and the exact spelling has to win for tp.test. tp.mixed.case
    // has only tp/Mixed/case, so its DIR must take the case found on disk. tp.announce has no
    // directory, and its DIR is made from the group name.
    fs::create_directories(root + "/spool/tp/test");
    fs::create_directories(root + "/spool/TP/TEST");
    fs::create_directories(root + "/spool/tp/Mixed/case");
    tptest::write_file(config.active,
                       "tp.test 0000000007 0000000001 y\n"
                       "tp.mixed.case 0000000002 0000000001 y\n"
                       "tp.announce 0000000000 0000000001 m\n"
                       "tp.readonly 0000000004 0000000001 n\n"
                       "tp.closed 0000000001 0000000001 x\n"
                       "tp.junked 0000000009 0000000001 j\n"
                       "tp.old 0000000000 0000000001 =tp.test\n"
                       "tp.older 0000000000 0000000001 =tp.test\n"
                       "tp.lost 0000000000 0000000001 =tp.nowhere\n"
                       "tp.weird 0000000003 0000000001 ?\n"
                       "tp..empty 0000000000 0000000001 y\n"
                       "tp." +
                           std::string(90, 'l') + " 0000000000 0000000001 y\n");
    // "%%" stands for one percent sign, so the address becomes boss%@example.org. "%s" is filled
    // with the group name, its dots turned to dashes. Only groups with flag m get an address, so
    // the "*" line leaves tp.test without one.
    tptest::write_file(config.moderators,
                       "# first match wins\ntp.announce:boss%%@example.org\n"
                       "*:%s@moderators.example.org\n");
    // The "* - 10" line gives POST 10 to ordinary groups. Flags n and x override it: tp.readonly
    // and tp.closed both end at 999999999, while the READ level 50 of tp.closed is kept.
    tptest::write_file(config.rules, "* - 10\ntp.closed 50 -\n");
  }
  // The path has no extension, as dbase::Table::open is given it. Code that reads the file itself
  // adds ".DBF".
  std::string table() const { return config.tables + "/DIRSCAN"; }
};

// GRP_NAME, HIGH_NUM, DIR, MOD, READ, POST, DIST, ALIAS of each record.
const std::vector<std::string> kExpected = {
    "tp.test|7|N:\\tp\\test|||10||tp.old",
    "tp.mixed.case|2|N:\\tp\\Mixed\\case|||10||",
    "tp.announce|0|N:\\tp\\announce|boss%@example.org||10||",
    "tp.readonly|4|N:\\tp\\readonly|||999999999||",
    "tp.closed|1|N:\\tp\\closed||50|999999999||",
};

// Dumps the table through our own reader in the order of the given index, one line per record with
// fields split by "|", the same shape as kExpected. It returns a value, so it has to use EXPECT;
// gtest's ASSERT macros work only in functions returning void.
std::string ours(const std::string& table, const std::string& index) {
  dbase::Table t;
  EXPECT_EQ(t.open(table), 0);
  EXPECT_EQ(t.open_index(fs::path(table).parent_path().string() + "/" + index), 0);
  std::string out;
  const char* fields[] = {"GRP_NAME", "HIGH_NUM", "DIR", "MOD", "READ", "POST", "DIST", "ALIAS"};
  int n = 0;
  // The cap of 100 records ends the walk even if a broken index never reaches the end, so the test
  // fails on the comparison instead of hanging.
  for (t.first(); !t.eof() && n < 100; t.skip(), ++n) {
    std::string line;
    for (const char* f : fields) {
      // Both ends are trimmed here, since numbers are padded on the left and text on the right.
      std::string v = rtrim(t.text(t.field(f)));
      while (!v.empty() && v.front() == ' ') v.erase(0, 1);
      // The separator is left out only before the first field. Testing f as well as the empty line
      // keeps the columns in place when GRP_NAME itself is blank.
      line += (line.empty() && f == fields[0] ? "" : "|") + v;
    }
    out += line + "\n";
  }
  return out;
}

// Each line gets its newline, the last one too, to match what ours() and the Perl dump produce.
std::string joined(std::vector<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(InnSync, WritesTheGroupTableOurReaderAndPerlRead) {
  InnSite site("inn_sync_table");
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_EQ(inn::sync_group_tables(site.config, warnings, err), 0) << err;

  // Record order is the active file's; the name index sorts.
  std::vector<std::string> sorted = kExpected;
  // Sorting whole lines gives the index order because GRP_NAME is their first field.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(ours(site.table(), "GRP_NAME"), joined(sorted));

  for (const char* w : {"alias tp.older: tp.test has an alias already",
                        "alias tp.lost: names tp.nowhere", "active line 10: unknown flag",
                        "active line 11: not a valid newsgroup name (tp..empty), left out",
                        "longer than 80 characters"}) {
    EXPECT_TRUE(contains(warnings, w)) << w << "\n" << joined(warnings);
  }
  // The exact count shows that nothing else is reported, tp.junked included.
  EXPECT_EQ(warnings.size(), 5u) << joined(warnings);

  // A spool root deep in a drive can make a DIR the table cannot hold.
  inn::SyncInput deep;
  // The root alone takes 63 characters. With "\tp\" and 70 more the first DIR comes to 137, over
  // the limit of 128, though the group's name, at 73, would fit. tp.fits needs only 71.
  deep.dosSpool = "D:\\" + std::string(60, 'S');
  deep.active = {{"tp." + std::string(70, 'n'), 1, 'y', ""}, {"tp.fits", 1, 'y', ""}};
  std::vector<std::string> deepWarnings;
  std::vector<tables::GroupSpec> specs = inn::build_group_specs(deep, deepWarnings);
  ASSERT_EQ(specs.size(), 1u);
  EXPECT_EQ(specs[0].dir, "D:\\" + std::string(60, 'S') + "\\tp\\fits");
  EXPECT_TRUE(contains(deepWarnings, "directory longer than 128 characters"));

  // The alias finds its group through the ALIAS index, as a join line would.
  dbase::Table t;
  ASSERT_EQ(t.open(site.table()), 0);
  ASSERT_EQ(t.open_index(site.config.tables + "/ALIAS"), 0);
  // The blank at the end closes the name: at the seventh character it already differs from the "e"
  // of a longer name such as tp.older.
  ASSERT_EQ(t.seek("tp.old "), 0);
  EXPECT_EQ(rtrim(t.text(t.field("GRP_NAME"))), "tp.test");

  // A trial run of Perl tells whether the module loads. Without it the rest is skipped, unless
  // TIDEPOOL_REQUIRE_TOOLS is "1", which makes the lack a failure. The checks on our own reader
  // have run by then.
  if (std::system("perl -MXBase -e1 >/dev/null 2>&1") != 0) {
    const char* req = std::getenv("TIDEPOOL_REQUIRE_TOOLS");
    if (req != nullptr && std::string(req) == "1")
      FAIL() << "perl XBase (libdbd-xbase-perl) is required but missing";
    GTEST_SKIP() << "perl XBase not installed";
  }
  std::string out = site.root + "/perl.out";
  std::string cmd = "perl '" + std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/dbf_dump.pl' '" +
                    site.table() + ".DBF' GRP_NAME HIGH_NUM DIR MOD READ POST DIST ALIAS >'" + out +
                    "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Compared with the unsorted list: the dump follows record order, which is the order of the
  // active file.
  EXPECT_EQ(tptest::read_file(out), joined(kExpected));
  std::string walk = site.root + "/walk.out";
  cmd = "perl '" + std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/ndx_walk.pl' walk '" +
        site.config.tables + "/GRP_NAME.NDX' </dev/null >'" + walk + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Each line is a record number and its key, in key order. tp.announce sorts first but points to
  // record 3, its place in the active file.
  EXPECT_EQ(tptest::read_file(walk),
            "3\ttp.announce\n5\ttp.closed\n2\ttp.mixed.case\n4\ttp.readonly\n1\ttp.test\n");
}

// Names that are no newsgroup names, on either side of an alias: each line is
// left out by number and shown without its control bytes; the rest is written.
TEST(InnSync, NamesThatAreNoNewsgroupNamesAreLeftOut) {
  // line is the raw text put into the active file, shown the name as the warning must print it.
  struct Bad {
    std::string line;
    std::string shown;
  };
  const std::string tail = " 0000000001 0000000001 y";
  // The strings holding a NUL are built with their length, 10, or they would end at the NUL.
  // Control bytes, bytes such as 0xff and the backslash are shown as \x and two hex digits. In the
  // last two entries the line is an alias: the warning shows whichever side is bad, the alias name
  // first and then the target.
  const std::vector<Bad> bad = {
      {std::string("nul.gr\0oup", 10) + tail, "nul.gr\\x00oup"},
      {"cr.group\r" + tail, "cr.group\\x0d"},
      {"ctl.\x1b[2J" + tail, "ctl.\\x1b[2J"},
      {"tp." + std::string(1, '\xff') + tail, "tp.\\xff"},
      {"a.*" + tail, "a.*"},
      {"c:.x" + tail, "c:.x"},
      {"a..b" + tail, "a..b"},
      {".a" + tail, ".a"},
      {"a." + tail, "a."},
      {"tp\\group" + tail, "tp\\x5cgroup"},
      {"\f" + tail, "\\x0c"},
      {"tp.old.\x1b 0000000000 0000000001 =tp.first", "tp.old.\\x1b"},
      {"tp.nul 0000000000 0000000001 =" + std::string("nul.gr\0oup", 10), "nul.gr\\x00oup"},
  };
  // Exactly 80 characters, the longest name the table holds. The same name with one more "e" is
  // added below.
  const std::string fits = "tp." + std::string(77, 'e');
  std::string active = "tp.first 0000000003 0000000001 y\n";
  for (const auto& b : bad) active += b.line + "\n";
  active +=
      "tp.older 0000000000 0000000001 =tp.first\n"
      "Tp.C++_x-9 0000000005 0000000001 y\n" +
      fits + " 0000000002 0000000001 y\n" + fits + "e 0000000002 0000000001 y\n";
  InnSite site("inn_sync_names");
  // Replaces the active file the constructor wrote. Its rules stay in force, hence POST 10 in the
  // rows below.
  tptest::write_file(site.config.active, active);
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_EQ(inn::sync_group_tables(site.config, warnings, err), 0) << err;

  std::vector<std::string> written = {"tp.first|3|N:\\tp\\first|||10||tp.older",
                                      "Tp.C++_x-9|5|N:\\tp\\C++_x-9|||10||",  // the spool has tp
                                      fits + "|2|N:\\tp\\" + std::string(77, 'e') + "|||10||"};
  // Byte order puts the capital T of Tp.C++_x-9 ahead of the lower-case names, as the index does.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(ours(site.table(), "GRP_NAME"), joined(written));

  // One warning for each bad line, and one for the name of 81 characters.
  ASSERT_EQ(warnings.size(), bad.size() + 1) << joined(warnings);
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(warnings[i], "active line " + std::to_string(i + 2) +
                               ": not a valid newsgroup name (" + bad[i].shown + "), left out");
  }
  // The length is checked after parsing, when the table rows are built. That is why this warning
  // comes last and names the group, not a line.
  EXPECT_EQ(warnings.back(), "group " + fits + "e: name longer than 80 characters, left out");
}

// INN's own groups carry no callers' articles: left out unless a rules line
// names their hierarchy in so many words.
TEST(InnSync, InnsOwnGroupsStayOutUnlessARuleNamesThem) {
  const std::string active =
      "control 0000000000 0000000001 n\ncontrol.cancel 0000000000 0000000001 n\n"
      "control.newgroup 0000000000 0000000001 n\njunk 0000000000 0000000001 n\n"
      "to.bbs 0000000000 0000000001 y\ntp.test 0000000001 0000000001 y\n"
      "controlled.group 0000000000 0000000001 y\n";
  // Wildcards such as "*", "c*" and "*.cancel" match control.cancel but do not let it in.
  // "control*" does not either, because it lacks the dot that ends the hierarchy's name.
  // "control.cancel", "to.*" and "control.*" do. controlled.group only looks alike and is present
  // in every case.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {"controlled.group", "tp.test"}},
      {"* - -\nc* - -\n*.cancel - -\n", {"controlled.group", "tp.test"}},
      {"control.cancel - 999\njunk - 999\n",
       {"control.cancel", "controlled.group", "junk", "tp.test"}},
      {"control* - -\nto.* - -\n", {"controlled.group", "to.bbs", "tp.test"}},
      {"control - -\ncontrol.* 50 -\n",
       {"control", "control.cancel", "control.newgroup", "controlled.group", "tp.test"}},
  };
  for (const auto& [rulesText, names] : cases) {
    SCOPED_TRACE(rulesText);
    inn::SyncInput in;
    std::vector<std::string> warnings;
    in.active = inn::parse_active(active, warnings);
    std::string err;
    ASSERT_EQ(inn::parse_group_rules(rulesText, in.rules, err), 0) << err;
    std::vector<std::string> got;
    for (const auto& g : inn::build_group_specs(in, warnings)) got.push_back(g.name);
    // The specs come in active file order; the expected names are listed sorted.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, names);
    // These groups are left out silently, so a normal INN site does not get the same warnings on
    // each run.
    EXPECT_EQ(warnings, std::vector<std::string>{});
  }
}

// A submission address longer than MOD would be stored cut: the group stays,
// but nobody posts to it from the door, and the moderators line is named.
TEST(InnSync, ASubmissionAddressTooLongForTheTableClosesTheGroup) {
  // At 80 characters the name itself fits. Put in for "%s", with the 50 characters from "@" on, it
  // gives an address of 130.
  const std::string longName = "tp." + std::string(77, 'm');
  inn::SyncInput in;
  in.dosSpool = "N:";
  in.active = {{longName, 3, 'm', ""},
               {"tp.short", 1, 'm', ""},
               {"tp.fits", 1, 'm', ""},
               {"tp.over", 1, 'm', ""}};
  // The reader keeps 119 characters of MOD.
  in.moderators =
      inn::parse_moderators("# submissions\ntp.fits:" + std::string(109, 'f') +
                            "@b.example\ntp.over:" + std::string(110, 'o') +
                            "@b.example\n*:%s@submissions.moderators.example-university.example\n");
  std::vector<std::string> warnings;
  std::vector<tables::GroupSpec> rows = inn::build_group_specs(in, warnings);
  ASSERT_EQ(rows.size(), 4u);
  // 109 characters and the 10 of "@b.example" make 119, which just fits. tp.over has one more.
  EXPECT_EQ(rows[2].mod.size(), 119u);
  // An address that is too long is dropped whole, and the post level is raised so that no article
  // is sent to a cut address.
  EXPECT_EQ(rows[3].mod, "");
  EXPECT_EQ(rows[3].post, inn::kNoPostLevel);
  EXPECT_EQ(rows[0].name, longName);
  EXPECT_EQ(rows[0].mod, "");
  EXPECT_EQ(rows[0].post, inn::kNoPostLevel);
  EXPECT_EQ(rows[1].mod, "tp-short@submissions.moderators.example-university.example");
  EXPECT_EQ(rows[1].post, "");
  const std::string closed =
      " gives a submission address longer than 119 characters, nobody posts to it from the door";
  EXPECT_EQ(warnings,
            (std::vector<std::string>{"group " + longName + ": moderators line 4" + closed,
                                      "group tp.over: moderators line 3" + closed}));
}

// A sync that waits for another writer reads INN's files only when its turn
// comes: what it writes is never older than what it waited for.
TEST(InnSync, ASyncWaitingForAnotherWriterReadsTheActiveFileAfterIt) {
  InnSite site("inn_sync_waits");
  // This is the lock file the sync itself takes. flock belongs to the open file, not to the
  // process, so a second open in another thread of this test has to wait for it.
  int other = open((site.config.tables + "/.dirscan.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  int rc = -1;
  std::thread sync([&] {
    std::vector<std::string> warnings;
    std::string err;
    rc = inn::sync_group_tables(site.config, warnings, err);
  });
  // Gives the sync time to reach the lock. If it is slower than that, it reads the new file
  // anyway: bad timing can hide a fault but cannot fail the test wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string active = tptest::read_file(site.config.active);
  // The new mark has the same ten digits, so the rest of the line stays as it was.
  active.replace(active.find("0000000007"), 10, "0000000009");
  tptest::write_file(site.config.active, active);
  // Closing the only descriptor releases the lock. It must come after the active file is written,
  // or the sync could read the old mark or half a file.
  close(other);
  sync.join();
  // rc is written in the thread and may be read only after the join.
  ASSERT_EQ(rc, 0);
  dbase::Table t;
  ASSERT_EQ(t.open(site.table()), 0);
  ASSERT_EQ(t.open_index(site.config.tables + "/GRP_NAME"), 0);
  ASSERT_EQ(t.seek("tp.test "), 0);
  EXPECT_EQ(rtrim(t.text(t.field("HIGH_NUM"))), "         9");
}

// GRP_NAME and ALIAS hold 80 characters: a name of 80 is kept on either
// side of an alias, one of 81 left out; a backslash is in no newsgroup name,
// on either side.
TEST(InnSync, NamesFillTheTableFieldsAndNoMore) {
  const std::string g80 = "tp." + std::string(77, 'g'), g81 = g80 + "g";
  const std::string a80 = "tp." + std::string(77, 'a'), a81 = a80 + "a";
  const std::string active = g80 + " 0000000004 0000000001 y\n" + g81 +
                             " 0000000004 0000000001 y\n"
                             "tp.short 0000000001 0000000001 y\n"
                             "tp.back\\slash 0000000001 0000000001 y\n" +
                             a80 + " 0000000000 0000000001 =" + g80 + "\n" + a81 +
                             " 0000000000 0000000001 =tp.short\n"
                             "tp.al\\ias 0000000000 0000000001 =tp.short\n"
                             "tp.alias 0000000000 0000000001 =tp.back\\slash\n";
  std::vector<std::string> warnings;
  inn::SyncInput in;
  in.dosSpool = "N:\\";
  in.active = inn::parse_active(active, warnings);
  std::vector<tables::GroupSpec> specs = inn::build_group_specs(in, warnings);
  std::vector<std::string> rows;
  for (const auto& g : specs) rows.push_back(g.name + "|" + g.alias);
  EXPECT_EQ(rows, (std::vector<std::string>{g80 + "|" + a80, "tp.short|"}));
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "active line 4: not a valid newsgroup name (tp.back\\x5cslash), left out",
                          "active line 7: not a valid newsgroup name (tp.al\\x5cias), left out",
                          "active line 8: not a valid newsgroup name (tp.back\\x5cslash), left out",
                          "group " + g81 + ": name longer than 80 characters, left out",
                          "alias " + a81 + ": name longer than 80 characters, left out"}));
}

TEST(InnSync, ANewHighMarkReplacesTheTableAndBadInputKeepsIt) {
  InnSite site("inn_sync_replace");
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_EQ(inn::sync_group_tables(site.config, warnings, err), 0) << err;

  std::string active = tptest::read_file(site.config.active);
  active.replace(active.find("0000000007"), 10, "0000000008");
  tptest::write_file(site.config.active, active);
  ASSERT_EQ(inn::sync_group_tables(site.config, warnings, err), 0) << err;
  // Opened only after the second sync, so it reads the replaced table.
  dbase::Table t;
  ASSERT_EQ(t.open(site.table()), 0);
  ASSERT_EQ(t.open_index(site.config.tables + "/GRP_NAME"), 0);
  ASSERT_EQ(t.seek("tp.test "), 0);
  EXPECT_EQ(rtrim(t.text(t.field("HIGH_NUM"))), "         8");

  // A bad rules file or a missing active file: the tables stay as they were.
  std::string before = tptest::read_file(site.table() + ".DBF");
  tptest::write_file(site.config.rules, "tp.* high low\n");
  EXPECT_EQ(inn::sync_group_tables(site.config, warnings, err), -1);
  EXPECT_NE(err.find("rules line 1"), std::string::npos) << err;
  // With the bad rules file still named, the next -1 could come from it; without it the missing
  // active file is the cause.
  site.config.rules.clear();
  site.config.active = site.root + "/no-such-active";
  EXPECT_EQ(inn::sync_group_tables(site.config, warnings, err), -1);
  // Byte for byte the same after two failed syncs: neither got as far as replacing the table.
  EXPECT_EQ(tptest::read_file(site.table() + ".DBF"), before);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(site.config.tables))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The full listing also shows that no temporary files remain. The lock files stay in place
  // between runs. Names are sorted first because a directory iterator gives no fixed order.
  EXPECT_EQ(names, (std::vector<std::string>{".dirscan.lock", "ALIAS.NDX", "DIRSCAN.DBF",
                                             "DIRSCAN.LCK", "GRP_NAME.NDX"}));
}

}  // namespace
