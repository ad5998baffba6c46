// Our table reader against tables and indexes written by another dBASE
// library: walks must match the recorded listings, seeks must agree with a
// plain search over those listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"

namespace {

struct WalkEntry {
  long recno;
  std::string key;  // trailing blanks removed
};

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<WalkEntry> read_walk(const std::string& path) {
  std::vector<WalkEntry> out;
  std::istringstream in(tptest::read_file(path));
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    out.push_back({std::stol(line.substr(0, tab)), line.substr(tab + 1)});
  }
  return out;
}

std::string dir_of(const std::string& set) {
  return std::string(TIDEPOOL_TEST_DATA) + "/ndx/" + set;
}

struct IndexCase {
  const char* set;
  const char* index;
  const char* field;
  size_t keyLength;
};

const IndexCase kCases[] = {
    {"small", "GRPNAME", "GRP_NAME", 80}, {"small", "ALIAS", "ALIAS", 80},
    {"small", "SHORTK", "SHORTK", 30},    {"big", "GRPNAME", "GRP_NAME", 80},
    {"big", "ALIAS", "ALIAS", 80},        {"big", "SHORTK", "SHORTK", 30},
};

class FixtureIndex : public ::testing::TestWithParam<IndexCase> {
 protected:
  void SetUp() override {
    const IndexCase& c = GetParam();
    ASSERT_EQ(table.open(dir_of(c.set) + "/GROUPS"), 0);
    ASSERT_EQ(table.open_index(dir_of(c.set) + "/" + c.index), 0);
    field = table.field(c.field);
    ASSERT_GE(field, 0);
    walk = read_walk(dir_of(c.set) + "/" + c.index + ".walk");
    ASSERT_FALSE(walk.empty());
  }

  std::vector<WalkEntry> our_walk() {
    std::vector<WalkEntry> out;
    EXPECT_EQ(table.first(), 0);
    while (!table.eof() && out.size() <= walk.size()) {
      out.push_back({table.recno(), rtrim(table.text(field))});
      table.skip();
    }
    return out;
  }

  dbase::Table table;
  int field = -1;
  std::vector<WalkEntry> walk;
};

TEST_P(FixtureIndex, WalkMatchesListing) {
  std::vector<WalkEntry> ours = our_walk();
  ASSERT_EQ(ours.size(), walk.size());
  for (size_t i = 0; i < walk.size(); ++i) {
    EXPECT_EQ(ours[i].recno, walk[i].recno) << "entry " << i;
    EXPECT_EQ(ours[i].key, walk[i].key) << "entry " << i;
  }
  EXPECT_NE(table.skip(), 0);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recno(), 0);

  ASSERT_EQ(table.last(), 0);
  EXPECT_EQ(table.recno(), walk.back().recno);
}

// Seeks of whole keys (with the blank the group table appends), of prefixes
// and of texts just above a key, each checked against the first listed key
// that is not smaller over the sought text's length.
TEST_P(FixtureIndex, SeeksAgreeWithListing) {
  const size_t k = GetParam().keyLength;
  std::vector<std::string> padded;
  for (const auto& e : walk) {
    std::string p = e.key;
    p.resize(k, ' ');
    padded.push_back(p);
  }
  std::vector<std::string> probes = {"", " ", "\x01", "zzzz", "\xff"};
  for (const auto& e : walk) {
    probes.push_back(e.key + " ");
    if (e.key.size() > 1)
      probes.push_back(e.key.substr(0, e.key.size() - 1));
    probes.push_back(e.key + "~");
  }
  for (const auto& probe : probes) {
    std::string want = probe.substr(0, k);
    size_t i = 0;
    while (i < padded.size() && padded[i].compare(0, want.size(), want) < 0) ++i;
    int expected = i == padded.size() ? 3 : padded[i].compare(0, want.size(), want) == 0 ? 0 : 2;
    ASSERT_EQ(table.seek(probe), expected) << "seek \"" << probe << "\"";
    if (expected == 3) {
      EXPECT_TRUE(table.eof());
    } else {
      EXPECT_EQ(table.recno(), walk[i].recno) << "seek \"" << probe << "\"";
    }
  }
}

// The one walk for many keys finds what the seek of each finds: whole keys,
// prefixes, texts just above a key, keys equal over the key length but
// longer, repeated keys and keys past the last entry, with and without a
// suffix; key lists out of the seeks' order are refused.
TEST_P(FixtureIndex, MatchWalkAgreesWithSeeks) {
  const size_t k = GetParam().keyLength;
  std::vector<std::string> probes = {"", " ", "\x01", "zzzz", "\xff", "\xff\xff"};
  for (size_t i = 0; i < walk.size(); ++i) {
    const std::string& key = walk[i].key;
    probes.push_back(key);
    probes.push_back(key + "~");
    if (key.size() > 1)
      probes.push_back(key.substr(0, key.size() - 1));
    if (i % 5 == 0) {
      std::string padded = key;
      padded.resize(k, ' ');
      probes.push_back(padded + "a");
      probes.push_back(padded + "b");
      probes.push_back(key + std::string(k, 'x'));
      probes.push_back(key);
    }
  }
  for (std::string suffix : {"", " ", "~"}) {
    auto sought = [&](const std::string& p) { return (p + suffix).substr(0, k); };
    std::sort(probes.begin(), probes.end(),
              [&](const std::string& a, const std::string& b) { return sought(a) < sought(b); });
    auto check = [&](const std::vector<std::string>& list, const std::string& what) {
      std::vector<std::string_view> keys(list.begin(), list.end());
      std::vector<long> recnos;
      ASSERT_EQ(table.seek_all(keys, suffix, recnos), 0) << what;
      ASSERT_EQ(recnos.size(), list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        long alone = table.seek(list[i] + suffix) == 0 ? table.recno() : 0;
        EXPECT_EQ(recnos[i], alone) << what << ": \"" << list[i] << "\"";
      }
    };
    std::string what = "suffix \"" + suffix + "\"";
    check(probes, what);
    std::vector<std::string> sparse, tail(probes.end() - 8, probes.end());
    for (size_t i = 0; i < probes.size(); i += 9) sparse.push_back(probes[i]);
    check(sparse, what + ", every ninth");
    check(tail, what + ", the last eight");
    check({probes[probes.size() / 2]}, what + ", one");
    check({}, what + ", none");

    // Two neighbours swapped, at the start, inside and past the last entry.
    for (size_t at : {size_t{0}, probes.size() / 3, probes.size() - 2}) {
      std::vector<std::string> swapped = probes;
      while (at + 1 < swapped.size() && sought(swapped[at]) == sought(swapped[at + 1])) ++at;
      ASSERT_LT(at + 1, swapped.size());
      std::swap(swapped[at], swapped[at + 1]);
      std::vector<std::string_view> keys(swapped.begin(), swapped.end());
      std::vector<long> recnos;
      EXPECT_EQ(table.seek_all(keys, suffix, recnos), -1) << what << ", swapped at " << at;
    }
  }
  // In byte order as names, out of order once the blank is added.
  std::vector<long> recnos;
  EXPECT_EQ(table.seek_all({"alt", "alt\x01"}, " ", recnos), -1);
  // A key that is a prefix of the one before it over the sought length.
  EXPECT_EQ(table.seek_all({"alt.b", "alt."}, "", recnos), -1);
  EXPECT_EQ(table.seek_all({"alt.", "alt.b"}, "", recnos), 0);
}

// go() to a record puts the walk on that record's place in index order.
TEST_P(FixtureIndex, GoThenSkipFollowsIndexOrder) {
  for (size_t i = 0; i + 1 < walk.size(); i += walk.size() / 7 + 1) {
    ASSERT_EQ(table.go(walk[i].recno), 0);
    ASSERT_EQ(table.skip(), 0);
    EXPECT_EQ(table.recno(), walk[i + 1].recno) << "after record " << walk[i].recno;
  }
  ASSERT_EQ(table.go(walk.back().recno), 0);
  EXPECT_NE(table.skip(), 0);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.go(0), -1);
  EXPECT_EQ(table.go(table.record_count() + 1), -1);
}

INSTANTIATE_TEST_SUITE_P(Listings, FixtureIndex, ::testing::ValuesIn(kCases), [](const auto& p) {
  return std::string(p.param.set) + "_" + p.param.index;
});

// The numeric index opens and walks every record once, in HIGH_NUM order;
// character seeks on it are refused.
TEST(FixtureNumericIndex, WalksInNumberOrder) {
  for (const char* set : {"small", "big"}) {
    dbase::Table table;
    ASSERT_EQ(table.open(dir_of(set) + "/GROUPS"), 0);
    ASSERT_EQ(table.open_index(dir_of(set) + "/HIGHNUM"), 0);
    int f = table.field("high_num");
    ASSERT_GE(f, 0);
    std::vector<bool> seen(static_cast<size_t>(table.record_count()) + 1, false);
    long previous = -1;
    long count = 0;
    for (table.first(); !table.eof(); table.skip()) {
      long v = std::atol(table.text(f).c_str());
      EXPECT_GE(v, previous) << set << " record " << table.recno();
      previous = v;
      ASSERT_FALSE(seen[static_cast<size_t>(table.recno())]);
      seen[static_cast<size_t>(table.recno())] = true;
      ASSERT_LE(++count, table.record_count());
    }
    EXPECT_EQ(count, table.record_count()) << set;
    EXPECT_EQ(table.seek("1"), -1);
  }
}

TEST(FixtureTable, FieldsAndRecordOrder) {
  dbase::Table table;
  ASSERT_EQ(table.open(dir_of("small") + "/GROUPS"), 0);
  EXPECT_EQ(table.record_count(), 30);
  EXPECT_EQ(table.field("GRP_NAME"), 0);
  EXPECT_EQ(table.field("grp_name"), 0);
  EXPECT_EQ(table.field("SHORTK"), 3);
  EXPECT_EQ(table.field("GRP_NAM"), -1);
  EXPECT_EQ(table.text(0), "");  // no current record yet
  // Without an index: record order.
  EXPECT_EQ(table.seek("alt"), -1);
  ASSERT_EQ(table.first(), 0);
  EXPECT_EQ(table.recno(), 1);
  EXPECT_EQ(table.text(0).size(), 80u);
  EXPECT_EQ(rtrim(table.text(0)), "alt.lang.dos");
  EXPECT_EQ(table.text(table.field("HIGH_NUM")).size(), 10u);
  ASSERT_EQ(table.skip(), 0);
  EXPECT_EQ(table.recno(), 2);
  ASSERT_EQ(table.last(), 0);
  EXPECT_EQ(table.recno(), 30);
  EXPECT_NE(table.skip(), 0);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.select_index(0), -1);
  EXPECT_EQ(table.open_index(dir_of("small") + "/MISSING"), -1);
  EXPECT_EQ(table.open_index(dir_of("small") + "/ALIAS"), 0);
  EXPECT_EQ(table.index_expression(0), "ALIAS");
  table.close();
  EXPECT_FALSE(table.is_open());
  EXPECT_EQ(table.first(), -1);
  EXPECT_EQ(table.open(dir_of("small") + "/NOSUCH"), -1);
  // Names in another case open the same files.
  ASSERT_EQ(table.open(dir_of("small") + "/groups"), 0);
  EXPECT_EQ(table.record_count(), 30);
  EXPECT_EQ(table.open_index(dir_of("small") + "/GrpName"), 0);
  EXPECT_EQ(table.index_expression(0), "GRP_NAME");
}

}  // namespace
