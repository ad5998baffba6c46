// The SETUP menu: which keys close it, the subject compare length entry, the
// header keywords entry and writing the setup file.
#include "frame/setup_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/reader.h"
#include "support/dos_host_tree.h"
#include "support/reader_state_guard.h"
#include "support/screen_capture.h"

namespace {

using tptest::capture;

// The tests run the real menu on scripted keys and then look at reader(), the shared state it
// changes. Before each test SetUp puts default settings there and points the user directory at the
// temporary tree.
class SetupMenuTest : public testing::Test {
 protected:
  tptest::DosHostTree t{"setupmenu"};
  tptest::ReaderStateGuard state;
  void SetUp() override {
    t.dir("u");
    ASSERT_EQ(t.map("C=" + t.root()), 0);
    reader().setup = UserSetup();
    reader().user.userDir = "c:\\u";
  }
  // Runs the menu from the group list; the number of keys it read.
  std::size_t run_menu(const std::string& keys) {
    // One screen is captured for each key read, so the size is the number of keys the menu took
    // before it closed.
    auto shots = capture(keys, [] { SetupMenu::run({}); });
    // front() needs at least one screen, and an ASSERT can't be used in a function that returns a
    // value.
    if (!shots.empty()) {
      const tptest::ScreenShot& s = shots.front();
      EXPECT_EQ(s.text(10, 26, 1), "╔");
      EXPECT_NE(s.text(10).find(" SETUP "), std::string::npos);
      EXPECT_EQ(s.text(11, 27, 29), " 1) SET SORT TYPE            ");
      EXPECT_EQ(s.text(12, 27, 29), " 2) SET SORT SUBJECT LENGTH  ");
      EXPECT_EQ(s.text(14, 27, 29), " 4) WRITE SETUP              ");
      EXPECT_EQ(s.text(15, 56, 1), "╝");
    }
    return shots.size();
  }
};

TEST_F(SetupMenuTest, KeysThatCloseTheMenuWithoutAction) {
  // Esc, a blank and a digit outside the items close it; a letter is ignored.
  struct Case {
    std::string keys;
    std::size_t keysRead;
  };
  const Case cases[] = {{"5", 1}, {" ", 1}, {"<Esc>", 1}, {"a<Down>Z<Esc>", 4}};
  for (const Case& k : cases) {
    EXPECT_EQ(run_menu(k.keys), k.keysRead) << k.keys;
    // 57 and 0 are the defaults from SetUp, so the closing key has changed nothing.
    EXPECT_EQ(reader().setup.subjectCompareLength, 57);
    EXPECT_EQ(reader().setup.sortType, 0);
  }
}

// Ctrl-Y empties the field before the new number is typed. A value of 99 ends up as 57, and an
// empty field gives 0.
TEST_F(SetupMenuTest, SubjectCompareLength) {
  struct Case {
    std::string keys;
    int length;
  };
  const Case cases[] = {
      {"2<Ctrl-Y>99<Enter>", 57},
      {"2<Ctrl-Y>5<Enter>", 5},
      {"2<Ctrl-Y><Enter>", 0},
      {"2<Ctrl-Y>1<Enter>", 1},
  };
  for (const Case& k : cases) {
    // Each row starts from 30, a value that none of them expects, so an entry that wasn't stored
    // fails.
    reader().setup.subjectCompareLength = 30;
    run_menu(k.keys);
    EXPECT_EQ(reader().setup.subjectCompareLength, k.length) << k.keys;
  }
}

// The first Esc leaves the entry without storing the 9, and the second closes the menu.
TEST_F(SetupMenuTest, LengthEntryLeftWithEscKeepsTheMenuOpen) {
  reader().setup.subjectCompareLength = 30;
  auto shots = capture("2<Ctrl-Y>9<Esc><Esc>", [] { SetupMenu::run({}); });
  ASSERT_EQ(shots.size(), 5u);
  // Each screen is taken before its key acts: screen 1 shows the entry as it opened, with the old
  // 30, and screen 4 the menu waiting for the last Esc.
  const tptest::ScreenShot& entry = shots[1];
  EXPECT_EQ(entry.text(11, 19, 41), "Please enter the subject compare length: ");
  EXPECT_EQ(entry.text(11, 60, 2), "30");
  EXPECT_NE(shots[4].text(10).find(" SETUP "), std::string::npos);
  EXPECT_EQ(reader().setup.subjectCompareLength, 30);
}

TEST_F(SetupMenuTest, HeaderKeywords) {
  // Set beforehand to show that saving the entry keeps keywords that weren't touched.
  reader().setup.keywords.set_keyword(4, "PATH");
  // Keyword 2 typed in small letters, keyword 3 with leading blanks.
  run_menu("3<Down>subject<Down>  from<Ctrl-W>");
  // A reference to the live settings, so the checks after the second run see what that run left.
  const HeaderKeywords& k = reader().setup.keywords;
  EXPECT_EQ(k.keyword(0), "ALL");
  EXPECT_EQ(k.keyword(1), "SUBJECT");
  EXPECT_EQ(k.keyword(2), "FROM");
  EXPECT_EQ(k.keyword(4), "PATH");

  // The first keyword is emptied and the second changed, but Esc drops both edits, whereas Ctrl-W
  // above stored them.
  run_menu("3<Ctrl-Y><Down>x<Esc>");
  EXPECT_EQ(k.keyword(0), "ALL");
  EXPECT_EQ(k.keyword(1), "SUBJECT");
}

TEST_F(SetupMenuTest, WriteSetupAsksFirst) {
  // The old contents show whether N really leaves the file alone.
  t.file("u/usertp.cfg", "old");
  reader().setup.subjectCompareLength = 33;
  auto shots = capture("4N", [] { SetupMenu::run({}); });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[1].text(12, 24, 32), " Write user config file (Y/N) ? ");
  EXPECT_EQ(tptest::read_file(t.host("u/usertp.cfg")), "old");

  run_menu("4Y");
  std::string data = tptest::read_file(t.host("u/usertp.cfg"));
  // The file has a fixed size and replaces the old one completely.
  ASSERT_EQ(data.size(), 508u);
  // Loading into a fresh object proves that the values come from the file and not from the
  // settings in memory.
  UserSetup back;
  back.load("c:\\u");
  EXPECT_EQ(back.subjectCompareLength, 33);
  EXPECT_EQ(back.keywords.keyword(0), "ALL");
}

}  // namespace
