// What the table builder writes, read by an independent NDX reader (Perl's
// XBase::Index) and by ours: both must list and seek the same entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"
#include "table_builder/group_tables.h"

namespace {

// Loads the module and does nothing else, so the exit status tells whether it is installed.
bool perl_reader_present() {
  return std::system("perl -MXBase::Index -e1 >/dev/null 2>&1") == 0;
}

// FAIL and GTEST_SKIP return from the function they stand in, so this has to be a macro used in
// the test body itself; from a helper function the test would carry on.
#define REQUIRE_PERL_READER()                                                      \
  do {                                                                             \
    if (!perl_reader_present()) {                                                  \
      const char* req = std::getenv("TIDEPOOL_REQUIRE_TOOLS");                     \
      if (req != nullptr && std::string(req) == "1") {                             \
        FAIL() << "perl XBase::Index (libdbd-xbase-perl) is required but missing"; \
      }                                                                            \
      GTEST_SKIP() << "perl XBase::Index not installed";                           \
    }                                                                              \
  } while (0)

// Runs ndx_walk.pl on one index and returns what it prints. The mode in the file names keeps walk
// and seek apart, while the next index overwrites both. Paths are put in single quotes unescaped,
// so they must not contain one.
std::string run_perl(const std::string& mode, const std::string& ndx, const std::string& input,
                     const std::string& scratch) {
  std::string in = scratch + "/perl_in_" + mode;
  std::string out = scratch + "/perl_out_" + mode;
  tptest::write_file(in, input);
  std::string cmd = "perl '" + std::string(TIDEPOOL_SOURCE_DIR) + "/tests/tools/ndx_walk.pl' " +
                    mode + " '" + ndx + "' <'" + in + "' >'" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return tptest::read_file(out);
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Names with shared prefixes, mixed case, blank and repeated aliases, and
// one of the full 80 characters.
std::vector<tables::GroupSpec> make_groups(int n) {
  // The 14 entries must match the rnd(14) below. "Misc" and "misc" check that both readers order
  // upper and lower case alike.
  static const char* kWords[] = {"comp", "rec", "alt",  "sci", "Misc", "music", "lang",
                                 "c",    "os",  "misc", "bin", "Z",    "a-b",   "x_y"};
  std::vector<tables::GroupSpec> out;
  // A fixed seed gives the same groups on each run, so a failure can be repeated.
  unsigned seed = 12345;
  auto rnd = [&seed](unsigned m) {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper bits, since the low bits of such a generator repeat after a few steps.
    return (seed >> 16) % m;
  };
  for (int i = 0; i < n; ++i) {
    tables::GroupSpec g;
    int parts = 1 + static_cast<int>(rnd(4));
    for (int p = 0; p < parts; ++p) g.name += (p ? "." : "") + std::string(kWords[rnd(14)]);
    g.name += "." + std::to_string(rnd(50));
    // Of four groups in a row, one has a blank alias, one the shared alias and two a numbered one.
    // With 1000 groups that makes 250 equal keys twice over.
    if (i % 4 == 1) {
      g.alias = "";
    } else if (i % 4 == 2) {
      g.alias = "shared.alias";
    } else {
      g.alias = "al" + std::to_string(rnd(200));
    }
    g.highNum = i;
    out.push_back(g);
  }
  // 79 + 1 characters fill the key completely, leaving no padding. Smaller sets have no fourth
  // group to rename.
  if (n > 3)
    out[3].name = std::string(79, 'q') + "r";
  return out;
}

class PerlReadsBuilder : public ::testing::TestWithParam<int> {};

TEST_P(PerlReadsBuilder, WalksAndSeeksAgree) {
  REQUIRE_PERL_READER();
  const int n = GetParam();
  std::vector<tables::GroupSpec> groups = make_groups(n);
  std::string dir = tptest::make_scratch_dir("ndx_perl_" + std::to_string(n));
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, groups, {}, err), 0) << err;

  for (const char* index : {"GRP_NAME", "ALIAS"}) {
    SCOPED_TRACE(index);
    dbase::Table table;
    ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
    ASSERT_EQ(table.open_index(dir + "/" + index), 0);
    // Each index is named after the column it is built on, so one string serves for both.
    int field = table.field(index);

    std::string ours;
    int count = 0;
    // Allows one step beyond n: an index that repeats entries or runs in a circle ends with count
    // n + 1 and fails below.
    for (table.first(); !table.eof() && count <= n; table.skip(), ++count) {
      ours += std::to_string(table.recno()) + "\t" + rtrim(table.text(field)) + "\n";
    }
    ASSERT_EQ(count, n);
    std::string ndx = dir + "/" + index + ".NDX";
    EXPECT_EQ(run_perl("walk", ndx, "", dir), ours);

    // The Perl reader compares whole strings, ours over the sought text's
    // length; the two agree for texts no longer than the key.
    std::string probes;
    std::string expected;
    auto probe = [&](const std::string& p) {
      // Texts longer than the key are left out, such as the 80-character name with a space added.
      if (p.size() > 80 || p.find('\n') != std::string::npos)
        return;
      probes += p + "\n";
      // 3 means the sought text lies after the last key. For other results from 0 up the table
      // stands on a record, and that record is what Perl must report too.
      int r = table.seek(p);
      ASSERT_GE(r, 0);
      expected +=
          r == 3 ? "END\n" : std::to_string(table.recno()) + "\t" + rtrim(table.text(field)) + "\n";
    };
    probe("");
    // This and the next probe sort after every key made here.
    probe("zzzz");
    probe("\x7f");
    for (const auto& g : groups) {
      std::string key = std::string(index) == "ALIAS" ? g.alias : g.name;
      // The space asks for the whole key: "al1 " must not stop at "al12".
      probe(key + " ");
      // Half a key seeks by prefix, as "shared" does for "shared.alias"; a blank alias gives an
      // empty text.
      probe(key.substr(0, key.size() / 2));
      // The tilde sorts after every character used in the keys, so "al1~" lands beyond "al1" and
      // also beyond "al12".
      probe(key + "~");
    }
    // All probes of an index go through one Perl run, in the order in which the expected lines
    // were collected.
    EXPECT_EQ(run_perl("seek", ndx, probes, dir), expected);
  }
}

// 1, 7 and 30 keys fit in one or two levels; 1000 make four.
INSTANTIATE_TEST_SUITE_P(Sizes, PerlReadsBuilder, ::testing::Values(1, 7, 30, 1000));

}  // namespace
