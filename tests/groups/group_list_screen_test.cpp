// The group list, adding and removing groups, run end to end on a headless
// fixture site.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/fixture_site.h"

namespace {

using tptest::FixtureSite;
using tptest::RunResult;
using tptest::ScreenShot;

TEST(GroupListScreenTest, MissingFieldEndsTheStart) {
  FixtureSite site("gl_nowarn");
  site.add_group("alpha", 1);
  site.tableOptions.omitFields = {"WARN"};
  site.joinText = "alpha 0\n";
  RunResult r = site.run("x");
  EXPECT_NE(r.find("!!!!! WARN REF. OPEN ERROR !!!!!"), nullptr) << r.last().dump();
  EXPECT_EQ(r.status, 255);
}

TEST(GroupListScreenTest, SortedIgnoringCaseWithHighlightOnFirstNew) {
  FixtureSite site("gl_order");
  site.add_group("gamma", 4);
  site.add_group("beta", 5);
  site.add_group("alpha", 3);
  site.joinText = "gamma 4\nbeta 0\nalpha 3\n";
  RunResult r = site.run("q", {}, true);
  EXPECT_EQ(r.status, 0);
  const ScreenShot& s = r.before_key(1);
  // " Groups " at row 1, column 38 - 5 / 2; each item with a blank either side.
  EXPECT_EQ(s.text(1, 36, 1), "╔") << s.dump();
  EXPECT_EQ(s.text(5, 44, 1), "╝");
  EXPECT_EQ(s.text(2, 37, 7), " ALPHA ") << s.dump();
  EXPECT_EQ(s.text(3, 37, 7), " beta  ");
  EXPECT_EQ(s.text(4, 37, 7), " GAMMA ");
  EXPECT_EQ(s.attr(3, 38), 0x70);
  EXPECT_EQ(s.attr(2, 38), 7);
  EXPECT_EQ(s.text(0), std::string("SORT BY TIME") + std::string(56, ' ') + "* SHOW NEW *");
}

// Articles read above the mark, kept in join.RNG, are not new: a group whose
// articles above its mark are all there shows in upper case.
TEST(GroupListScreenTest, ArticlesReadOutOfOrderAreNotNew) {
  FixtureSite site("gl_ranges");
  site.add_group("alpha", 8);
  site.add_group("beta", 8);
  site.add_group("gamma", 9);
  site.joinText = "alpha 5\nbeta 5\ngamma 2\n";
  site.write();
  tptest::write_file(site.user_dir() + "/join.RNG",
                     "alpha 6-8\r\nbeta 6,8\r\nGAMMA 3-5\r\nbeta x\r\ngamma 6-9\r\n");
  RunResult r = site.run("q");
  EXPECT_EQ(r.status, 0);
  const ScreenShot& s = r.before_key(1);
  EXPECT_EQ(s.text(2, 37, 7), " ALPHA ") << s.dump();
  EXPECT_EQ(s.text(3, 37, 7), " beta  ");
  EXPECT_EQ(s.text(4, 37, 7), " GAMMA ");
}

// A join file far from order: the list is sorted in place ignoring case,
// entries that differ only in case keep their order in the file.
TEST(GroupListScreenTest, ShuffledJoinFileSortedInPlace) {
  FixtureSite site("gl_shuffled");
  const std::vector<std::string> names = {
      "comp.os.linux.misc", "alt.x",       "comp.os.linux",       "rec.music.a",
      "comp.os.linux.a",    "zz.last",     "comp.os.linux.misc2", "alt.binaries.sounds",
      "rec.music",          "comp.lang.c", "comp.os.linux.m",     "misc.test",
      "alt.[bracket]",      "alt.`tick`",  "alt.binaries",        "comp.lang.c++"};
  for (const std::string& n : names) site.add_group(n, 5);
  // Fresh ones (mark 0) show in lower case, the others (mark 5) in upper
  // case; two lines name one group in two cases; one is not in the table.
  std::string join;
  for (std::size_t i = 0; i < names.size(); ++i) join += names[i] + (i % 3 == 0 ? " 0\n" : " 5\n");
  join += "rec.music 0\nnot.in.table 0\n";
  site.joinText = join;
  // One key for the box of the missing group, then the list.
  RunResult r = site.run("<Enter>q");
  const ScreenShot& s = r.before_key(2);
  const std::vector<std::string> shown = {
      "ALT.BINARIES",    "ALT.BINARIES.SOUNDS", "ALT.X",
      "alt.[bracket]",   "ALT.`TICK`",          "comp.lang.c",
      "comp.lang.c++",   "COMP.OS.LINUX",       "COMP.OS.LINUX.A",
      "COMP.OS.LINUX.M", "comp.os.linux.misc",  "comp.os.linux.misc2",
      "MISC.TEST",       "NOT.IN.TABLE *",      "REC.MUSIC",
      "rec.music",       "rec.music.a",         "ZZ.LAST"};
  ASSERT_EQ(shown.size(), names.size() + 2);
  // The border at column 38 - 19 / 2, each text after a blank.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(s.text(static_cast<int>(i) + 2, 31, static_cast<int>(shown[i].size())), shown[i])
        << s.dump();
  }
}

TEST(GroupListScreenTest, NothingNewAsksToQuitAndShowsTheFirstEntry) {
  for (const char* answer : {"y", "n"}) {
    FixtureSite site("gl_nonew");
    site.add_group("alpha", 3);
    site.add_group("beta", 5);
    site.joinText = "beta 5\nalpha 3\n";
    RunResult r = site.run(std::string("<Enter>") + answer + "x", {}, true);
    EXPECT_TRUE(r.before_key(1).contains("!!! THAT'S ALL NEW NEWS !!!")) << r.before_key(1).dump();
    EXPECT_TRUE(r.before_key(2).contains(" THAT'S ALL NEW NEWS, QUIT NOW (Y/N) ? "));
    const ScreenShot& list = r.before_key(3);
    EXPECT_EQ(list.text(2, 38, 5), "ALPHA") << list.dump();
    EXPECT_EQ(list.attr(2, 38), 0x70);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(GroupListScreenTest, QuitKeysAndDecliningANewJoinFile) {
  for (const char* key : {"q", "X"}) {
    FixtureSite site("gl_quit");
    site.add_group("alpha", 3);
    site.joinText = "alpha 0\n";
    EXPECT_EQ(site.run(key).status, 0);
  }
  FixtureSite site("gl_nojoin");
  site.add_group("alpha", 3);
  site.writeJoin = false;
  RunResult r = site.run("<Enter>n");
  EXPECT_TRUE(r.before_key(1).contains("!!! NO JOIN FILE IN USER DIRECTORY !!!"));
  EXPECT_TRUE(r.before_key(2).contains(" Insert newsgroups (Y/N) ? "));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(site.user_dir() + "/join"));
}

TEST(GroupListScreenTest, FirstCallerGetsTheStatusLineAfterAddingGroups) {
  FixtureSite site("gl_first");
  site.add_group("alpha", 3);
  site.writeJoin = false;
  // The box, yes to inserting, Enter and yes on alpha, E ends the insert
  // screen; the list comes with its status line before the next key.
  RunResult r = site.run("<Enter>y<Enter>yeq");
  const ScreenShot& list = r.before_key(6);
  EXPECT_TRUE(list.contains("alpha")) << list.dump();
  EXPECT_EQ(list.text(0), "SORT BY TIME" + std::string(56, ' ') + "* SHOW NEW *") << list.dump();
  EXPECT_EQ(site.join(), "alpha 0\r\n");
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, UnreadableGroupHasNothingNewAndCannotBeOpened) {
  FixtureSite site("gl_noright");
  site.add_group("secret", 50).read = "200";
  site.joinText = "secret 0\n";
  // The box of nothing new, "no" to quitting, Enter on the group, its box.
  RunResult r = site.run("<Enter>n<Enter><Enter>q");
  EXPECT_TRUE(r.before_key(3).contains("SECRET"));
  EXPECT_TRUE(r.before_key(4).contains("!!! GROUP ENTRY NOT FOUND OR NO RIGHT TO READ !!!"))
      << r.before_key(4).dump();
  EXPECT_TRUE(r.before_key(5).contains("SECRET"));
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, MissingGroupsAndLongNames) {
  FixtureSite site("gl_missing");
  site.add_group("alpha", 3);
  std::string name63(63, 'm');
  site.joinText = "alpha 0\n" + name63 + " 1\n" + std::string(70, 'l') + " 2\n";
  RunResult r = site.run("<Enter><Enter>q");
  std::string message = "GROUP ENTRY IN DBF NOT FOUND: " + name63;
  message.resize(76);
  EXPECT_TRUE(r.before_key(1).contains(message)) << r.before_key(1).dump();
  const ScreenShot& list = r.before_key(3);
  // 62 characters of the name and " *" fill the 64-character slot.
  EXPECT_TRUE(list.contains(std::string(62, 'M') + " *")) << list.dump();
  EXPECT_FALSE(list.contains(std::string(63, 'M')));
  EXPECT_TRUE(list.contains(std::string(62, 'L') + " *"));
  EXPECT_EQ(r.status, 0);
}

// A join file in order, but the cut and " *" of a missing group's text
// put it before the entry that came first.
TEST(GroupListScreenTest, MissingGroupsTextSortedAnew) {
  FixtureSite site("gl_missing_order");
  std::string first = std::string(62, 'p') + "!";
  site.add_group(first, 3);
  site.joinText = first + " 0\n" + first + "x 0\n";
  // The box of the missing group, then the list.
  RunResult r = site.run("<Enter>q");
  const ScreenShot& list = r.before_key(2);
  // The border at column 38 - 64 / 2, each text after a blank.
  EXPECT_EQ(list.text(2, 8, 64), std::string(62, 'P') + " *") << list.dump();
  EXPECT_EQ(list.text(3, 8, 63), std::string(62, 'p') + "!");
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, RemovingGroups) {
  FixtureSite site("gl_kill");
  site.add_group("alpha", 3);
  site.add_group("beta", 9);
  site.joinText = "# mine\nalpha 3\ngone.group 1\nbeta 0\n";
  // Load: the box for gone.group; list ALPHA, beta, GONE.GROUP * with the
  // highlight on beta. N keeps beta; the dead entry then ignores Enter, K, P,
  // B and Esc; the group missing from the table is removed as well.
  RunResult r = site.run("<Enter>knky<Enter>kpb<Esc><Down>kyq", {}, true);
  EXPECT_EQ(site.join(), "# mine\r\nalpha 3\r\n");
  const ScreenShot& dead = r.before_key(6);
  // The menu keeps the width it was built with, so the dead text is clipped
  // at the border.
  EXPECT_TRUE(dead.contains("║ #############║")) << dead.dump();
  for (std::size_t k = 6; k <= 12; ++k) {
    EXPECT_FALSE(r.before_key(k).contains("Do realy want")) << k;
  }
  EXPECT_TRUE(r.before_key(13).contains("Group: gone.group")) << r.before_key(13).dump();
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, FailedRewriteKeepsTheOldJoinFile) {
  FixtureSite site("gl_nojoinnew");
  site.add_group("beta", 9);
  site.joinText = "beta 0\n";
  site.write();
  // join.NEW cannot be created where a directory of that name stands.
  std::filesystem::create_directories(site.user_dir() + "/join.NEW");
  RunResult r = site.run("ky<Enter>q");
  EXPECT_TRUE(r.before_key(3).contains("!!! CAN'T CREATE JOIN.NEW IN USER DIRECTORY !!!"))
      << r.before_key(3).dump();
  EXPECT_TRUE(r.before_key(4).contains(" beta "));
  EXPECT_EQ(site.join(), "beta 0\r\n");
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, AddingOneGroupReloadsTheList) {
  FixtureSite site("gl_insert");
  site.add_group("alpha", 3);
  site.add_group("beta", 5);
  site.add_group("gamma", 0).read = "999";
  site.joinText = "beta 0\n";
  // I, Enter on alpha, Y, E: the list comes back sorted with alpha.
  RunResult r = site.run("i<Enter>yeq", {}, true);
  const ScreenShot& insert = r.before_key(2);
  EXPECT_TRUE(insert.contains(" Insert groups ")) << insert.dump();
  EXPECT_TRUE(insert.contains("alpha"));
  EXPECT_FALSE(insert.contains("gamma"));  // may not be read
  EXPECT_TRUE(r.before_key(3).contains("Group: alpha"));
  EXPECT_EQ(site.join(), "beta 0\r\nalpha 0\r\n");
  const ScreenShot& list = r.before_key(5);
  EXPECT_TRUE(list.contains(" alpha ")) << list.dump();
  EXPECT_TRUE(list.contains(" beta "));
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, InsertPagesThroughThirtyCandidates) {
  FixtureSite site("gl_pages");
  for (int i = 1; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "g%02d", i);
    site.add_group(name, 1);
  }
  site.writeJoin = false;
  // Create the join file, then: N (8 left), N (the last record), T, N,
  // End + Enter + Y adds g30, N shows the 8-page less g30, E, Q.
  RunResult r = site.run("<Enter>ynntn<End><Enter>yneq");
  auto shows = [&](std::size_t key, int from, int to) {
    const ScreenShot& s = r.before_key(key);
    for (int i = 1; i <= 30; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "g%02d", i);
      EXPECT_EQ(s.contains(name), i >= from && i <= to) << "key " << key << " " << name;
    }
  };
  shows(3, 1, 22);
  shows(4, 23, 30);
  shows(5, 30, 30);
  shows(6, 1, 22);
  shows(7, 23, 30);
  shows(11, 23, 29);
  EXPECT_EQ(site.join(), "g30 0\r\n");
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, InsertAllAddsEveryOfferedGroup) {
  FixtureSite site("gl_all");
  std::string join;
  for (int i = 1; i <= 100; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "h%03d", i);
    tables::GroupSpec& g = site.add_group(name, 1);
    if (i == 10 || i == 20)
      g.read = "999";
    if (i == 1 || i == 50 || i == 99)
      join += std::string(name) + " 0\n";
  }
  site.joinText = join;
  RunResult r = site.run("iayq");
  EXPECT_TRUE(r.before_key(3).contains(" Do realy want to insert all groups (Y/N) ? "));
  EXPECT_EQ(tptest::count_lines(site.join()), 98);
  EXPECT_EQ(site.join().find("h010"), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

TEST(GroupListScreenTest, AddingAGroupKeepsTheListHighlightIndex) {
  FixtureSite site("gl_insert_hl");
  site.add_group("alpha", 3);
  site.add_group("beta", 5);
  site.add_group("delta", 5);
  site.add_group("zeta", 5);
  site.joinText = "beta 0\ndelta 0\nzeta 0\n";
  // Down to delta (index 1), I, Enter on alpha (the insert screen's item 0),
  // Y, E: the reloaded list keeps index 1, which now holds beta.
  RunResult r = site.run("<Down>i<Enter>yeq", {}, true);
  const ScreenShot& list = r.before_key(6);
  EXPECT_EQ(list.text(2, 38, 5), "alpha") << list.dump();
  EXPECT_EQ(list.attr(3, 38), 0x70) << list.dump();
  EXPECT_EQ(list.text(3, 38, 4), "beta");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
