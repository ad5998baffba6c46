// DOS wildcard matching and the search over the normal files of a directory.
#include "platform/dos/dir_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/dos_host_tree.h"

namespace {

using tptest::DosHostTree;

// Rows pin the less obvious rules. "*." takes only names without an extension, with or without a
// trailing dot, while "*.*" takes "noext" too. A "?" may match nothing at the end of the base
// name, so "FILE?.TXT" takes "FILE.TXT", but not in the middle, so "A?C" refuses "AC". In the last
// row, bytes 0xE4 and 0xC4 must not fold together as letter cases do.
TEST(DirSearch, PatternTable) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.", "1234", true},
      {"*.", "1234.txt", false},
      {"*.", "join.NEW", false},
      {"*.", "1234.", true},
      {"A*", "abc", true},
      {"A*", "b", false},
      {"A*", "a.b", false},
      {"*.T*", "x.txt", true},
      {"*.T*", "x.a", false},
      {"*.T*", "x", false},
      {"*.*X", "a.bx", true},
      {"$$$*.UUE", "$$$ab.uue", true},
      {"$$$*.UUE", "$$$.UUE", true},
      {"$$$*.UUE", "$$ab.UUE", false},
      {"$$$*.UUE", "$$$a.b.UUE", true},
      {"$$$*.UUE", "$$$a.UUEX", false},
      {"join", "JOIN", true},
      {"join", "join.NEW", false},
      {"join.new", "JOIN.NEW", true},
      {"*", "a.b", true},
      {"*.*", "noext", true},
      {"*.TXT", "a.txt", true},
      {"FILE?.TXT", "FILE1.TXT", true},
      {"FILE?.TXT", "FILE.TXT", true},
      {"FILE?.TXT", "FILE12.TXT", false},
      {"A?C", "AC", false},
      {"?", "", true},
      {"usertp.cfg", "USERTP.CFG", true},
      {"\xe4.", "\xc4", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos::pattern_matches(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(DirSearch, FindsNormalFilesOnly) {
  DosHostTree t("dirsearch");
  t.dir("News");
  t.dir("News/Comp");
  for (const char* f : {"1", "22", "333.txt", ".hidden", "$$$x.UUE", "$$$y.uue", "Join"})
    t.file(std::string("News/Comp/") + f);
  t.dir("News/Comp/4444");
  // By name alone both the directory 4444 and this dangling link would match "*.", so their
  // absence from the results shows that the entry's type is checked.
  ASSERT_EQ(::symlink("nowhere", t.host("News/Comp/5").c_str()), 0);
  // News becomes the current directory of C:, which is what lets the relative "comp\\" patterns
  // below reach News/Comp.
  ASSERT_EQ(t.map("C=" + t.root(), "News"), 0);

  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"comp\\*.", {"1", "22", "Join"}},
      {"C:\\NEWS\\COMP\\$$$*.UUE", {"$$$x.UUE", "$$$y.uue"}},
      {"comp/JOIN", {"Join"}},
      {"comp\\*.txt", {"333.txt"}},
      {"comp\\nothing", {}},
  };
  for (const auto& c : cases) {
    // The leftover entry shows that a search replaces the list, even when nothing matches and the
    // result is still 0.
    std::vector<std::string> got{"stale"};
    EXPECT_EQ(dos::find_files(c.pattern, got), 0) << c.pattern;
    EXPECT_EQ(sorted(got), c.names) << c.pattern;
  }
  ASSERT_EQ(dos::change_dir("comp"), 0);
  std::vector<std::string> got;
  EXPECT_EQ(dos::find_files("*.", got), 0);
  EXPECT_EQ(sorted(got), (std::vector<std::string>{"1", "22", "Join"}));
  // A missing directory or an unmapped drive gives -1, unlike an existing directory without a
  // match.
  EXPECT_EQ(dos::find_files("\\missing\\*.", got), -1);
  EXPECT_EQ(dos::find_files("Q:\\*.", got), -1);
}

// A lent buffer, at any alignment and smaller than the listing, gives the
// same names as the search's own; one too small to take is not used.
TEST(DirSearch, LentScratchGivesTheSameNames) {
  DosHostTree t("dirscratch");
  t.dir("Big");
  std::vector<std::string> want;
  for (int i = 1; i <= 400; ++i) {
    want.push_back(std::to_string(i) + "-a-name-long-enough-for-several-reads");
    t.file("Big/" + want.back());
  }
  // Byte order, not number order: "10-" sorts before "2-". The results are sorted the same way
  // before comparing.
  std::sort(want.begin(), want.end());
  ASSERT_EQ(t.map("C=" + t.root(), "Big"), 0);
  // The 64 spare bytes keep the lent part above the minimum even at offset 60, where
  // kScanScratchMin + 4 bytes remain.
  std::vector<char> room(dos::kScanScratchMin + 64, 'x');
  for (std::size_t offset : {std::size_t{0}, std::size_t{3}, std::size_t{60}}) {
    std::vector<std::string> got;
    std::span<char> lent(room.data() + offset, room.size() - offset);
    ASSERT_EQ(dos::scan_files(
                  "*", [&](std::string_view n) { got.emplace_back(n); }, lent),
              0);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << offset;
  }
  std::vector<std::string> got;
  char tiny[16] = {};
  ASSERT_EQ(dos::scan_files(
                "*", [&](std::string_view n) { got.emplace_back(n); }, tiny),
            0);
  EXPECT_EQ(got.size(), want.size());
  // Still all zero, so the scan wrote nothing here although it delivered the full count of names.
  EXPECT_TRUE(std::all_of(std::begin(tiny), std::end(tiny), [](char c) { return c == 0; }));
}

}  // namespace
