// The caller's setup file usertp.cfg: layout, clamps and writing.
#include "frame/user_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/dos/dos_file.h"
#include "platform/dos/fault_injection.h"
#include "support/dos_host_tree.h"
#include "support/fault_guard.h"
#include "support/file_bytes.h"

namespace {

// A usertp.cfg with the given numbers and keyword slot 2.
std::string setup_file(int length, int sort, const std::string& slot2 = "SUBJECT") {
  // The slots in the file count from 1 and keyword() from 0: "FROM" is read back as keyword(0) and
  // slot2 as keyword(1).
  return tptest::usertp_cfg(length, sort, {"FROM", slot2});
}

// Names in the host directory, to see that a save leaves nothing behind.
std::set<std::string> names_in(const std::string& hostDir) {
  std::set<std::string> names;
  // Directory iteration has no fixed order; the set makes the names comparable.
  for (const auto& e : std::filesystem::directory_iterator(hostDir))
    names.insert(e.path().filename().string());
  return names;
}

class UserSetupFile : public testing::Test {
 protected:
  tptest::DosHostTree t{"usertp"};
  void SetUp() override {
    t.dir("u");
    ASSERT_EQ(t.map("C=" + t.root()), 0);
  }
  // Replaces the file and loads it into a new UserSetup, so that a value seen afterwards comes
  // from this data or from the defaults, not from an earlier case.
  UserSetup loaded(const std::string& data) {
    t.file("u/usertp.cfg", data);
    UserSetup s;
    s.load("c:\\u");
    return s;
  }
};

TEST_F(UserSetupFile, MissingFileKeepsDefaults) {
  UserSetup s;
  s.load("c:\\u");
  EXPECT_EQ(s.subjectCompareLength, 57);
  EXPECT_EQ(s.sortType, 0);
  EXPECT_EQ(s.keywords.keyword(0), "ALL");
  for (int i = 1; i < 12; ++i) EXPECT_EQ(s.keywords.keyword(i), "") << i;
}

TEST_F(UserSetupFile, OutOfRangeValuesAreCorrected) {
  struct Case {
    int length, sort, wantLength, wantSort;
  };
  // Lengths 2 to 57 and sort types 0 to 10 are kept. Anything outside falls back to the default,
  // not to the nearest bound: length 1 gives 57, not 2, and sort type 11 gives 0, not 10. Each
  // number is corrected on its own, as {1, 11} and {-300, 5} show.
  const Case cases[] = {{0, 0, 57, 0}, {1, 11, 57, 0},   {58, -1, 57, 0},
                        {2, 3, 2, 3},  {57, 10, 57, 10}, {-300, 5, 57, 5}};
  for (const Case& k : cases) {
    UserSetup s = loaded(setup_file(k.length, k.sort));
    EXPECT_EQ(s.subjectCompareLength, k.wantLength) << k.length;
    EXPECT_EQ(s.sortType, k.wantSort) << k.sort;
    EXPECT_EQ(s.keywords.keyword(0), "FROM");
    EXPECT_EQ(s.keywords.keyword(1), "SUBJECT");
  }
}

TEST_F(UserSetupFile, ShortFileKeepsDefaultsPastItsEnd) {
  std::string full = setup_file(20, 2);
  struct Case {
    std::size_t size;
    int length, sort;
    const char* slot1;
  };
  // The length takes bytes 0 and 1, the sort type bytes 2 and 3, and the first slot the 42 bytes
  // from 4 to 45. A field counts only when it is there in full: 3 bytes hold half a sort type, so
  // it stays 0, and 45 bytes lack the last byte of the slot, so "ALL" stays.
  const Case cases[] = {
      {0, 57, 0, "ALL"}, {3, 20, 0, "ALL"}, {45, 20, 2, "ALL"}, {46, 20, 2, "FROM"}};
  for (const Case& k : cases) {
    UserSetup s = loaded(full.substr(0, k.size));
    EXPECT_EQ(s.subjectCompareLength, k.length) << k.size;
    EXPECT_EQ(s.sortType, k.sort) << k.size;
    EXPECT_EQ(s.keywords.keyword(0), k.slot1) << k.size;
    EXPECT_EQ(s.keywords.keyword(1), "") << k.size;
  }
}

TEST_F(UserSetupFile, SlotWithoutNulEndsInsideItsSlot) {
  // 42 letters fill the slot and leave no room for a NUL. The last one is given up, and the empty
  // next keyword shows that reading did not run on.
  UserSetup s = loaded(setup_file(20, 2, std::string(42, 'K')));
  EXPECT_EQ(s.keywords.keyword(1), std::string(41, 'K'));
  EXPECT_EQ(s.keywords.keyword(2), "");
}

TEST_F(UserSetupFile, WriteLoadsBackAndHasTheLayout) {
  UserSetup s;
  s.subjectCompareLength = 30;
  s.sortType = 2;
  s.keywords.set_keyword(0, "FROM");
  // Longer than a slot, so it comes back as 41 characters.
  s.keywords.set_keyword(11, std::string(50, 'X'));
  ASSERT_EQ(s.write_file("c:\\u"), 0);
  std::string data = tptest::read_file(t.host("u/usertp.cfg"));
  // Two numbers of 2 bytes and 12 slots of 42 bytes: 4 + 504 = 508.
  ASSERT_EQ(data.size(), 508u);
  // Both numbers are stored low byte first, and the first keyword follows them directly at offset
  // 4.
  EXPECT_EQ(data.substr(0, 8), tptest::le16(30) + tptest::le16(2) + "FROM");
  EXPECT_EQ(names_in(t.host("u")), std::set<std::string>{"usertp.cfg"});

  UserSetup back;
  back.load("c:\\u");
  EXPECT_EQ(back.subjectCompareLength, 30);
  EXPECT_EQ(back.sortType, 2);
  EXPECT_EQ(back.keywords.keyword(0), "FROM");
  EXPECT_EQ(back.keywords.keyword(11), std::string(41, 'X'));

  // A length of 1 is written as it is and comes back as 57.
  s.subjectCompareLength = 1;
  ASSERT_EQ(s.write_file("c:\\u"), 0);
  back.load("c:\\u");
  EXPECT_EQ(back.subjectCompareLength, 57);
}

TEST_F(UserSetupFile, FullDiskLeavesTheOldFile) {
  std::string old = setup_file(20, 2);
  t.file("u/usertp.cfg", old);
  UserSetup s;
  {
    // The guard lives only in this block, so its scope is over before the checks and the last save
    // below.
    tptest::FaultGuard faults;
    // 100 bytes are fewer than the 508 a save needs, so the disk fills up in the middle of
    // writing.
    dos::fault::disk_full_after(100);
    EXPECT_EQ(s.write_file("c:\\u"), -1);
  }
  // A save that fails must leave the old bytes as they were and no partly written file beside
  // them.
  EXPECT_EQ(tptest::read_file(t.host("u/usertp.cfg")), old);
  EXPECT_EQ(names_in(t.host("u")), std::set<std::string>{"usertp.cfg"});
  // A directory that does not exist is reported with the same -1.
  EXPECT_EQ(s.write_file("c:\\nodir"), -1);
}

// The save's temporary is a name of its own: a file or a directory of the
// caller's called usertp.$$$ is neither destroyed nor in the way.
TEST_F(UserSetupFile, SaveLeavesTheCallersOwnFilesAlone) {
  // Each round builds a tree of its own and maps C: to it, so the file of the first round cannot
  // stand where the second wants a directory.
  for (bool asDirectory : {false, true}) {
    tptest::DosHostTree tree{"usertp_own"};
    tree.dir("u");
    ASSERT_EQ(tree.map("C=" + tree.root()), 0);
    if (asDirectory)
      tree.dir("u/usertp.$$$");
    else
      tree.file("u/usertp.$$$", "the caller's own file");
    UserSetup s;
    // Differs from the default 0, so reading back 3 proves that the save reached usertp.cfg.
    s.sortType = 3;
    ASSERT_EQ(s.write_file("c:\\u"), 0) << asDirectory;
    UserSetup back;
    back.load("c:\\u");
    EXPECT_EQ(back.sortType, 3) << asDirectory;
    if (asDirectory)
      EXPECT_TRUE(std::filesystem::is_directory(tree.host("u/usertp.$$$")));
    else
      EXPECT_EQ(tptest::read_file(tree.host("u/usertp.$$$")), "the caller's own file");
    // Exactly these two names: the save's own temporary must be gone as well.
    EXPECT_EQ(names_in(tree.host("u")), (std::set<std::string>{"usertp.$$$", "usertp.cfg"}));
  }
}

}  // namespace
