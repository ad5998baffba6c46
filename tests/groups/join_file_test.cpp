// The join file readers and writers on real files: the three readers'
// differences, appending and both rewrite actions.
#include "groups/join_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/groups_site.h"

namespace {

using tptest::GroupsSite;

const std::string kName70(70, 'n');

// A literal with its NUL bytes kept.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST(JoinFileTest, ListLoaderReadsNamesAndMarks) {
  struct Case {
    std::string line;  // one line on disk
    bool taken;
    std::string name;
    int32_t mark;
  };
  const std::vector<Case> cases = {
      {"comp.sys.misc 1234\r\n", true, "comp.sys.misc", 1234},
      {"comp.sys.misc\t1234\r\n", true, "comp.sys.misc", 1234},
      {"comp.only\r\n", true, "comp.only", 0},
      {"comp.text mark=77\r\n", true, "comp.text", 77},
      {"comp.big 123456789\r\n", true, "comp.big", 123456789},
      {"# comp.comment 5\r\n", false, "", 0},
      {"a\r\n", false, "", 0},
      {"\r\n", false, "", 0},
      {"   \r\n", false, "", 0},
      {kName70 + " 3\r\n", true, kName70.substr(0, 64), 3},
      {bytes("nul\0x 5\r\n"), true, "nul", 5},
      {"comp.last 9", true, "comp.last", 9},
      {"ab", true, "ab", 0},
      {"a", false, "", 0},
  };
  for (const Case& c : cases) {
    GroupsSite site("join_loader");
    site.write_join(c.line);
    std::vector<JoinEntry> entries;
    ASSERT_EQ(JoinFile::read_entries(10, entries), 0);
    if (!c.taken) {
      EXPECT_TRUE(entries.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(entries.size(), 1u) << c.line;
    EXPECT_EQ(entries[0].name, c.name) << c.line;
    EXPECT_EQ(entries[0].mark, c.mark) << c.line;
  }
}

TEST(JoinFileTest, ListLoaderStopsAtMaxCountAndSplitsLongLines) {
  GroupsSite site("join_max");
  site.write_join("g.one 1\r\ng.two 2\r\ng.three 3\r\n");
  std::vector<JoinEntry> entries;
  ASSERT_EQ(JoinFile::read_entries(2, entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "g.two");

  // 299 characters are read at a time: the rest of a long line is a line.
  site.write_join(std::string(299, 'x') + "rest.group 4\r\n");
  ASSERT_EQ(JoinFile::read_entries(10, entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "rest.group");
  EXPECT_EQ(entries[1].mark, 4);

  std::filesystem::remove(site.join_path());
  EXPECT_EQ(JoinFile::read_entries(10, entries), -1);
}

TEST(JoinFileTest, CurrentGroupLookup) {
  struct Case {
    std::string file;
    std::string name, alias;
    JoinFile::Match match;
    int32_t mark;
  };
  const std::vector<Case> cases = {
      {"comp.sys.misc 1234\r\n", "COMP.SYS.MISC", "", JoinFile::Match::Name, 1234},
      {"comp.sys.misc\t1234\r\n", "COMP.SYS.MISC", "", JoinFile::Match::Name, 0},
      {"comp.only\r\n", "COMP.ONLY", "", JoinFile::Match::Name, 0},
      {"comp.only", "COMP.ONLY", "", JoinFile::Match::Name, 0},
      {"rec.music.misc 5\r\nrec.music 7\r\n", "REC.MUSIC", "", JoinFile::Match::Name, 7},
      {"# rec.music 1\r\nREC.Music 8\r\n", "rec.music", "", JoinFile::Match::Name, 8},
      {"alt.alias 12\r\n", "REAL.NAME", "ALT.ALIAS", JoinFile::Match::Alias, 12},
      {"x.y 70000\r\n", "X.Y", "", JoinFile::Match::Name, 70000},
  };
  for (const Case& c : cases) {
    GroupsSite site("join_lookup");
    site.write_join(c.file);
    JoinFile::Match match = JoinFile::Match::None;
    int32_t mark = -5;
    ASSERT_EQ(JoinFile::find_line(c.name, c.alias, match, mark), 0) << c.file;
    EXPECT_EQ(match, c.match) << c.file;
    EXPECT_EQ(mark, c.mark) << c.file;
  }
}

TEST(JoinFileTest, MembershipTest) {
  GroupsSite site("join_contains");
  site.write_join("# rec.comment\r\nrec.music.misc 5\r\nComp.Sys\t3\r\nalt.x   \r\n");
  struct Case {
    std::string name, alias;
    int expected;
  };
  const std::vector<Case> cases = {
      {"rec.music", "", 0},    {"rec.music.misc", "", 1}, {"COMP.SYS", "", 1},
      {"nothing", "alt.x", 1}, {"rec.comment", "", 0},    {"rec.mus", "", 0},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinFile::contains(c.name, c.alias), c.expected) << c.name << "/" << c.alias;
  }
}

TEST(JoinFileTest, AppendWritesLowerCaseWithMarkZero) {
  GroupsSite site("join_append");
  site.write_join("old.group 4\r\n");
  ASSERT_EQ(JoinFile::append("COMP.New.Group"), 0);
  EXPECT_EQ(site.join_bytes(), "old.group 4\r\ncomp.new.group 0\r\n");

  // A last line without its line end, or a Ctrl-Z at the end, must not
  // swallow the new line.
  site.write_join("old.group 4");
  ASSERT_EQ(JoinFile::append("b.c"), 0);
  EXPECT_EQ(site.join_bytes(), "old.group 4\r\nb.c 0\r\n");
  site.write_join("old.group 4\r\n\x1a");
  ASSERT_EQ(JoinFile::append("b.c"), 0);
  EXPECT_EQ(site.join_bytes(), "old.group 4\r\nb.c 0\r\n");

  ASSERT_EQ(JoinFile::create(), 0);
  EXPECT_EQ(site.join_bytes(), "");
}

TEST(JoinFileTest, RewriteActions) {
  struct Case {
    std::string before;
    std::string name;
    JoinFile::Action action;
    int32_t mark;
    std::string after;
  };
  const std::string tail = "# keep me 1\r\nrec.music.misc 5\r\n";
  const std::vector<Case> cases = {
      {"rec.music 3\r\n" + tail + "REC.MUSIC 4\r\n", "REC.MUSIC", JoinFile::Action::SetMark, 9,
       "rec.music 9\r\n" + tail + "REC.MUSIC 9\r\n"},
      {"rec.music 3\r\n" + tail + "rec.music 4\r\n", "REC.MUSIC", JoinFile::Action::Drop, 0, tail},
      {"rec.music 5 and more text   \r\n", "REC.MUSIC", JoinFile::Action::SetMark, 107,
       "rec.music 107\r\n"},
      {"rec.music\t5\r\n", "REC.MUSIC", JoinFile::Action::SetMark, 2, "rec.music 2\r\n"},
      {"rec.music\r\n", "REC.MUSIC", JoinFile::Action::SetMark, 2, "rec.music 2\r\n"},
      {"rec.music", "REC.MUSIC", JoinFile::Action::SetMark, 2, "rec.music 2\r\n"},
      {"rec.music 1\r\n", "REC.MUSIC", JoinFile::Action::SetMark, 2147483647,
       "rec.music 2147483647\r\n"},
      {tail, "REC.MUSIC", JoinFile::Action::Drop, 0, tail},
      // Odd bytes in other lines are copied exactly.
      {bytes("odd\0line\t\x01 5\r\nrec.music 1\r\n"), "REC.MUSIC", JoinFile::Action::Drop, 0,
       bytes("odd\0line\t\x01 5\r\n")},
      {std::string(400, 'z') + "\r\nrec.music 1\r\n", "REC.MUSIC", JoinFile::Action::Drop, 0,
       std::string(400, 'z') + "\r\n"},
  };
  for (const Case& c : cases) {
    GroupsSite site("join_rewrite");
    site.write_join(c.before);
    ASSERT_EQ(JoinFile::rewrite(c.name, c.action, c.mark), 0) << c.before;
    EXPECT_EQ(site.join_bytes(), c.after) << c.before;
    EXPECT_FALSE(site.has_join_new());
  }
}

TEST(JoinFileTest, MarkBeyondSixteenBitsReadsBack) {
  GroupsSite site("join_bigmark");
  site.write_join("big.group 1\r\n");
  ASSERT_EQ(JoinFile::rewrite("BIG.GROUP", JoinFile::Action::SetMark, 70000), 0);
  std::vector<JoinEntry> entries;
  ASSERT_EQ(JoinFile::read_entries(5, entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mark, 70000);
  JoinFile::Match match;
  int32_t mark = 0;
  ASSERT_EQ(JoinFile::find_line("BIG.GROUP", "", match, mark), 0);
  EXPECT_EQ(mark, 70000);
}

}  // namespace
