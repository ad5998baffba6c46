// The join file readers and writers on real files: the three readers'
// differences, appending and both rewrite actions.
#include "groups/join_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

TEST(JoinFileTest, ListLoaderStopsAtMaxCount) {
  GroupsSite site("join_max");
  site.write_join("g.one 1\r\ng.two 2\r\ng.three 3\r\n");
  std::vector<JoinEntry> entries;
  ASSERT_EQ(JoinFile::read_entries(2, entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "g.two");

  std::filesystem::remove(site.join_path());
  EXPECT_EQ(JoinFile::read_entries(10, entries), -1);
}

// Lines are taken in place from the read buffer; those that cross its end
// or are longer than it come out whole all the same.
TEST(JoinFileTest, ListLoaderLinesAcrossTheReadBuffer) {
  GroupsSite site("join_buffer");
  std::string file;
  std::vector<JoinEntry> expected;
  for (int i = 0; i < 700; ++i) {
    std::string name =
        "g." + std::string(static_cast<std::size_t>(i % 61), 'x') + std::to_string(i);
    if (i == 300)
      file += "#" + std::string(9000, 'c') + "\r\n";
    if (i == 400) {
      // A name, then blanks far beyond the buffer, then its mark.
      file += name + std::string(5000, ' ') + "77\r\n";
      expected.push_back({name.substr(0, 64), 77});
      continue;
    }
    file += name + " " + std::to_string(i) + "\r\n";
    expected.push_back({name.substr(0, 64), i});
  }
  file += "g.last 5";
  expected.push_back({"g.last", 5});
  site.write_join(file);
  std::vector<JoinEntry> entries;
  ASSERT_EQ(JoinFile::read_entries(1007, entries), 0);
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name) << i;
    EXPECT_EQ(entries[i].mark, expected[i].mark) << i;
  }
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

  std::filesystem::remove(site.join_path());
  ASSERT_EQ(JoinFile::create(), 0);
  EXPECT_EQ(site.join_bytes(), "");
  // A file that another reader of the caller made meanwhile is kept.
  site.write_join("other.reader 0\r\n");
  ASSERT_EQ(JoinFile::create(), 0);
  EXPECT_EQ(site.join_bytes(), "other.reader 0\r\n");
}

// A line longer than any buffer is one line: a comment stays a comment, a
// group line names the group of its first word and nothing else.
TEST(JoinFileTest, LongLinesAreOneLine) {
  // The tails begin at character 300, where a 299-character read would cut.
  const std::string comment = "#" + std::string(298, 'c') + "rec.music 3\r\n";
  const std::string group = "comp.long 5" + std::string(288, ' ') + "phantom.grp 7\r\n";
  GroupsSite site("join_long");
  site.write_join(comment + group + "rec.music 1\r\n");
  std::vector<JoinEntry> entries;
  ASSERT_EQ(JoinFile::read_entries(10, entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "comp.long");
  EXPECT_EQ(entries[0].mark, 5);
  EXPECT_EQ(entries[1].name, "rec.music");
  EXPECT_EQ(JoinFile::contains("phantom.grp", ""), 0);
  JoinFile::Match match;
  int32_t mark = 0;
  ASSERT_EQ(JoinFile::find_line("REC.MUSIC", "", match, mark), 0);
  EXPECT_EQ(mark, 1);

  ASSERT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 9), 0);
  EXPECT_EQ(site.join_bytes(), comment + group + "rec.music 9\r\n");
  ASSERT_EQ(JoinFile::rewrite("COMP.LONG", JoinFile::Action::SetMark, 6), 0);
  EXPECT_EQ(site.join_bytes(), comment + "comp.long 6\r\nrec.music 9\r\n");
  ASSERT_EQ(JoinFile::rewrite("PHANTOM.GRP", JoinFile::Action::Drop), 0);
  EXPECT_EQ(site.join_bytes(), comment + "comp.long 6\r\nrec.music 9\r\n");
}

// Text reading ends at a Ctrl-Z, but what lies behind it is the caller's
// too: every change keeps it byte for byte.
TEST(JoinFileTest, BytesBehindACtrlZAreKept) {
  const std::string head = "a.b 1\r\nc.d 2\r\n";
  const std::string tail = bytes(
      "\x1a"
      "e.f 3\r\ng.h 4\r\n\0i.j 5\r\nk.l 6\r\nm.n 7\r\n");
  struct Case {
    const char* what;
    std::function<int()> change;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"set mark", [] { return JoinFile::rewrite("A.B", JoinFile::Action::SetMark, 50); },
       "a.b 50\r\nc.d 2\r\n" + tail},
      {"drop", [] { return JoinFile::rewrite("C.D", JoinFile::Action::Drop); }, "a.b 1\r\n" + tail},
      // The new line goes before the Ctrl-Z, where readers see it.
      {"append", [] { return JoinFile::append("New.Grp"); }, head + "new.grp 0\r\n" + tail},
  };
  for (const Case& c : cases) {
    GroupsSite site("join_ctrlz");
    site.write_join(head + tail);
    ASSERT_EQ(c.change(), 0) << c.what;
    EXPECT_EQ(site.join_bytes(), c.after) << c.what;
  }
  // A last text line without its line end before the Ctrl-Z.
  GroupsSite site("join_ctrlz_open");
  site.write_join(
      "a.b 1\x1a"
      "c.d 2\r\n");
  ASSERT_EQ(JoinFile::append("x.y"), 0);
  EXPECT_EQ(site.join_bytes(),
            "a.b 1\r\nx.y 0\r\n\x1a"
            "c.d 2\r\n");
}

// A mark beyond 32 bits is held at the largest one instead of wrapping into
// a negative mark that makes every article new.
TEST(JoinFileTest, MarksBeyondThirtyTwoBitsAreHeldAtTheTop) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"4294967295", 2147483647},
      {"4294967296", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-5", 5},
  };
  for (const auto& [text, expected] : cases) {
    GroupsSite site("join_clamp");
    site.write_join("big.group " + text + "\r\n");
    std::vector<JoinEntry> entries;
    ASSERT_EQ(JoinFile::read_entries(5, entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mark, expected) << text;
    JoinFile::Match match;
    int32_t mark = 0;
    ASSERT_EQ(JoinFile::find_line("BIG.GROUP", "", match, mark), 0);
    EXPECT_EQ(mark, expected) << text;
  }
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
