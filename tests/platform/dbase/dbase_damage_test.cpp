// Damaged tables and indexes: each kind of damage is refused at open, or
// reported by the seek or walk that meets it, never a crash, hang or read
// past a buffer (run under the sanitizers).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"
#include "table_builder/group_tables.h"

namespace {

constexpr int kGroups = 40;
constexpr size_t kBlock = 512;
constexpr size_t kEntry = 88;  // 80-byte keys

std::string name_of(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "grp.%03d", i);
  return buf;
}

uint32_t get_u32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t get_u16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}
void set_u32(std::string& s, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void set_u16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Offsets in an index: a block's key count, an entry's child and record.
size_t count_at(uint32_t block) {
  return block * kBlock;
}
size_t child_at(uint32_t block, size_t slot) {
  return block * kBlock + 4 + slot * kEntry;
}
size_t recno_at(uint32_t block, size_t slot) {
  return child_at(block, slot) + 4;
}
void set_key(std::string& s, uint32_t block, size_t slot, const std::string& key) {
  s.replace(child_at(block, slot) + 8, key.size(), key);
}

// The 40-group index has leaves 1-8 (five keys each), interior blocks 9
// (leaves 1-6) and 10 (leaves 7-8), and root 11.
constexpr uint32_t kFirstLeaf = 1;
constexpr uint32_t kLastLeaf = 8;
constexpr uint32_t kInterior = 9;

struct Files {
  std::string dbf;
  std::string ndx;
};

const Files& pristine() {
  static const Files files = [] {
    std::vector<tables::GroupSpec> groups;
    for (int i = 0; i < kGroups; ++i) {
      tables::GroupSpec g;
      g.name = name_of(i);
      g.highNum = i;
      groups.push_back(g);
    }
    std::string dir = tptest::make_scratch_dir("dbase_damage_base");
    std::string err;
    if (tables::write_group_tables(dir, groups, {}, err) != 0)
      ADD_FAILURE() << err;
    return Files{tptest::read_file(dir + "/DIRSCAN.DBF"), tptest::read_file(dir + "/GRP_NAME.NDX")};
  }();
  return files;
}

enum class Open { Table, Index, Both };  // what opens; a refusal is -1

struct DamageCase {
  const char* name;
  std::function<void(std::string& dbf, std::string& ndx)> damage;
  Open opens;
  int walked;  // records the walk lists, -1: the walk reports an error
  const char* seekKey;
  int seekResult;
};

long header_length(const std::string& dbf) {
  return get_u16(dbf, 8);
}
long record_length(const std::string& dbf) {
  return get_u16(dbf, 10);
}

const DamageCase kCases[] = {
    {"EmptyTable", [](std::string& d, std::string&) { d.clear(); }, Open::Index, 0, "", 0},
    {"TruncatedHeader", [](std::string& d, std::string&) { d.resize(20); }, Open::Index, 0, "", 0},
    {"HeaderLengthPastFile", [](std::string& d, std::string&) { set_u16(d, 8, 0xFFF0); },
     Open::Index, 0, "", 0},
    {"HeaderLengthTooSmall", [](std::string& d, std::string&) { set_u16(d, 8, 20); }, Open::Index,
     0, "", 0},
    {"RecordLengthZero", [](std::string& d, std::string&) { set_u16(d, 10, 0); }, Open::Index, 0,
     "", 0},
    {"RecordLengthNotFieldSum",
     [](std::string& d, std::string&) {
       set_u16(d, 10, static_cast<unsigned>(record_length(d) + 1));
     },
     Open::Index, 0, "", 0},
    {"FieldLengthNotRecordLength", [](std::string& d, std::string&) { d[32 + 16] = 79; },
     Open::Index, 0, "", 0},
    {"DescriptorsWithoutEndMark",
     [](std::string& d, std::string&) { d[static_cast<size_t>(header_length(d) - 1)] = ' '; },
     Open::Index, 0, "", 0},
    {"CountBeyondFile", [](std::string& d, std::string&) { set_u32(d, 4, 100000); }, Open::Both,
     kGroups, "grp.039 ", 0},
    {"FileShorterThanCount",
     [](std::string& d, std::string&) {
       d.resize(static_cast<size_t>(header_length(d) + 10 * record_length(d) + 7));
     },
     Open::Both, 10, "grp.020 ", 3},

    {"EmptyIndex", [](std::string&, std::string& n) { n.clear(); }, Open::Table, 0, "", 0},
    {"RootZero", [](std::string&, std::string& n) { set_u32(n, 0, 0); }, Open::Table, 0, "", 0},
    {"RootPastFile", [](std::string&, std::string& n) { set_u32(n, 0, 5000); }, Open::Table, 0, "",
     0},
    {"IndexTruncated", [](std::string&, std::string& n) { n.resize(6 * kBlock + 100); },
     Open::Table, 0, "", 0},
    {"KeyLengthZero", [](std::string&, std::string& n) { set_u16(n, 12, 0); }, Open::Table, 0, "",
     0},
    {"KeyLengthOver100", [](std::string&, std::string& n) { set_u16(n, 12, 101); }, Open::Table, 0,
     "", 0},
    {"EntryLengthBelowKeyPlus8", [](std::string&, std::string& n) { set_u16(n, 18, 84); },
     Open::Table, 0, "", 0},
    {"KeyTypeTwo", [](std::string&, std::string& n) { set_u16(n, 16, 2); }, Open::Table, 0, "", 0},
    {"RootCountOverRoom",
     [](std::string&, std::string& n) { set_u16(n, count_at(get_u32(n, 0)), 6); }, Open::Table, 0,
     "", 0},
    {"LeafCountOverRoom", [](std::string&, std::string& n) { set_u16(n, count_at(kFirstLeaf), 6); },
     Open::Both, -1, "grp.002 ", -1},
    {"HugeLeafCount",
     [](std::string&, std::string& n) { set_u16(n, count_at(kFirstLeaf), 0xFFFF); }, Open::Both, -1,
     "grp.002 ", -1},
    {"ChildPastFile", [](std::string&, std::string& n) { set_u32(n, child_at(kInterior, 1), 999); },
     Open::Both, -1, "grp.007 ", -1},
    {"ChildIsHeader", [](std::string&, std::string& n) { set_u32(n, child_at(kInterior, 2), 0); },
     Open::Both, -1, "grp.012 ", -1},
    {"CycleToRoot",
     [](std::string&, std::string& n) { set_u32(n, child_at(kInterior, 1), get_u32(n, 0)); },
     Open::Both, -1, "grp.007 ", -1},
    {"CycleToItself",
     [](std::string&, std::string& n) { set_u32(n, child_at(kInterior, 0), kInterior); },
     Open::Both, -1, "grp.002 ", -1},
    {"SharedChild",
     [](std::string&, std::string& n) {
       set_u32(n, child_at(kInterior, 1), get_u32(n, child_at(kInterior, 0)));
     },
     Open::Both, -1, "grp.030 ", 0},
    {"LeafLooksInterior",
     [](std::string&, std::string& n) { set_u32(n, child_at(kFirstLeaf, 0), 3); }, Open::Both, -1,
     "grp.002 ", -1},
    // Entries that name no record of the table are passed over.
    {"RecordNumberZero",
     [](std::string&, std::string& n) { set_u32(n, recno_at(kFirstLeaf, 0), 0); }, Open::Both,
     kGroups - 1, "grp.000 ", 2},
    {"RecordNumberPastTable",
     [](std::string&, std::string& n) { set_u32(n, recno_at(kFirstLeaf, 1), 5000); }, Open::Both,
     kGroups - 1, "grp.001 ", 2},
    // Keys out of order: the walk lists them, the seeks follow the tree.
    {"LeafKeysOutOfOrder",
     [](std::string&, std::string& n) { set_key(n, kFirstLeaf, 0, name_of(4)); }, Open::Both,
     kGroups, "grp.000 ", 2},
    {"SeparatorBelowItsLeaf",
     [](std::string&, std::string& n) { set_key(n, kInterior, 0, name_of(0)); }, Open::Both,
     kGroups, "grp.003 ", 2},
    // Where the seeks of the last keys stop, an entry above them naming no
    // record: they go on to the entries after it, out of order.
    {"DeadEntryAboveTheLastKeys",
     [](std::string&, std::string& n) {
       set_key(n, kLastLeaf, 0, "gr\xff.035");
       set_u32(n, recno_at(kLastLeaf, 0), 5000);
     },
     Open::Both, kGroups - 1, "grp.036 ", 0},
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, RefusedOrReported) {
  const DamageCase& c = GetParam();
  Files f = pristine();
  c.damage(f.dbf, f.ndx);
  std::string dir = tptest::make_scratch_dir(std::string("dbase_damage_") + c.name);
  tptest::write_file(dir + "/DIRSCAN.DBF", f.dbf);
  tptest::write_file(dir + "/GRP_NAME.NDX", f.ndx);

  dbase::Table table;
  int tableOpen = table.open(dir + "/DIRSCAN");
  if (c.opens == Open::Index) {
    EXPECT_EQ(tableOpen, -1);
    EXPECT_FALSE(table.is_open());
    EXPECT_EQ(table.open_index(dir + "/GRP_NAME"), -1);
    return;
  }
  ASSERT_EQ(tableOpen, 0);
  int index = table.open_index(dir + "/GRP_NAME");
  if (c.opens == Open::Table) {
    EXPECT_EQ(index, -1);
    return;
  }
  ASSERT_EQ(index, 0);

  int walked = 0;
  int r = table.first();
  while (r == 0 && !table.eof() && walked <= kGroups) {
    ++walked;
    r = table.skip();
  }
  if (c.walked < 0) {
    EXPECT_EQ(r, -1);
  } else {
    EXPECT_EQ(walked, c.walked);
  }
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.seek(c.seekKey), c.seekResult);

  // The one walk that stands in for a seek per key finds what each seek
  // finds, or refuses: over every key, and over a few that let it stop
  // before the damage of some cases.
  std::vector<std::string> names;
  for (int i = 0; i <= kGroups; ++i) names.push_back(name_of(i));
  for (size_t count : {names.size(), size_t{2}, size_t{7}}) {
    std::vector<std::string_view> keys(names.begin(), names.begin() + static_cast<long>(count));
    std::vector<long> recnos;
    if (table.seek_all(keys, " ", recnos) == 0) {
      for (size_t i = 0; i < keys.size(); ++i) {
        long alone = table.seek(names[i] + " ") == 0 ? table.recno() : 0;
        EXPECT_EQ(recnos[i], alone) << keys[i] << " of " << count;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Damage, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Records marked deleted are invisible to seeks and walks in both orders; a
// live record with the same name as a deleted one is still found.
TEST(DeletedRecords, PassedOverEverywhere) {
  std::vector<tables::GroupSpec> groups;
  for (const char* n : {"a.one", "a.two", "a.three", "a.two", "a.four"}) {
    tables::GroupSpec g;
    g.name = n;
    groups.push_back(g);
  }
  groups[0].deleted = true;  // a.one
  groups[1].deleted = true;  // the first a.two
  groups[4].deleted = true;  // a.four
  std::string dir = tptest::make_scratch_dir("dbase_deleted");
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, groups, {}, err), 0) << err;

  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  EXPECT_EQ(table.record_count(), 5);
  auto walk = [&table] {
    std::vector<long> out;
    for (table.first(); !table.eof() && out.size() < 10; table.skip()) out.push_back(table.recno());
    return out;
  };
  EXPECT_EQ(walk(), (std::vector<long>{3, 4}));  // record order
  ASSERT_EQ(table.open_index(dir + "/GRP_NAME"), 0);
  EXPECT_EQ(walk(), (std::vector<long>{3, 4}));  // a.three, a.two
  ASSERT_EQ(table.last(), 0);
  EXPECT_EQ(table.recno(), 4);

  EXPECT_EQ(table.seek("a.two "), 0);
  EXPECT_EQ(table.recno(), 4);
  EXPECT_EQ(table.seek("a.one "), 2);
  EXPECT_EQ(table.recno(), 3);
  EXPECT_EQ(table.seek("a.four "), 2);  // sorts before a.one
  EXPECT_EQ(table.recno(), 3);
  EXPECT_EQ(table.seek("a.u"), 3);

  ASSERT_EQ(table.go(3), 0);
  EXPECT_EQ(table.go(1), -1);
  EXPECT_EQ(table.recno(), 3);  // unchanged

  // A visit passes over what go() refuses and leaves no record current.
  std::vector<size_t> visited;
  std::vector<std::string> names;
  table.visit({1, 3, 0, 4, 5, 9}, [&](size_t k) {
    visited.push_back(k);
    names.push_back(table.text(0).substr(0, 7));
  });
  EXPECT_EQ(visited, (std::vector<size_t>{1, 3}));
  EXPECT_EQ(names, (std::vector<std::string>{"a.three", "a.two  "}));
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recno(), 0);
}

// A visit over records in any order, some across read buffers, some deleted
// or absent, gives each record go() gives, and no other.
TEST(VisitedRecords, AsGoGivesThem) {
  Files f = pristine();
  for (long rec : {5L, 17L, 18L})
    f.dbf[static_cast<size_t>(header_length(f.dbf) + (rec - 1) * record_length(f.dbf))] = '*';
  std::string dir = tptest::make_scratch_dir("dbase_visit");
  tptest::write_file(dir + "/DIRSCAN.DBF", f.dbf);
  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  std::vector<long> recnos;
  for (long rec = 1; rec <= kGroups; ++rec) recnos.push_back(rec);
  for (long rec : {0L, 3L, 3L, 2L, 40L, 41L, -1L, 9L, 8L, 17L, 19L, 1L}) recnos.push_back(rec);
  std::vector<std::string> expected, got;
  std::vector<size_t> expectedAt, gotAt;
  for (size_t k = 0; k < recnos.size(); ++k) {
    if (recnos[k] != 0 && table.go(recnos[k]) == 0) {
      expected.emplace_back(table.record());
      expectedAt.push_back(k);
    }
  }
  table.visit(recnos, [&](size_t k) {
    gotAt.push_back(k);
    got.emplace_back(table.record());
    EXPECT_EQ(table.recno(), recnos[k]);
  });
  EXPECT_EQ(gotAt, expectedAt);
  EXPECT_EQ(got, expected);
  // Passed over: three deleted, 0, 41, -1 and 17 once more.
  EXPECT_EQ(expectedAt.size(), recnos.size() - 7);
  EXPECT_TRUE(table.eof());
}

// Random bytes overwritten anywhere in the table or the index: whatever the
// reader makes of it, every walk and seek ends and stays inside its buffers.
TEST(RandomDamage, NeverCrashesOrHangs) {
  uint32_t seed = 2024;
  auto rnd = [&seed](uint32_t m) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % m;
  };
  std::string dir = tptest::make_scratch_dir("dbase_random_damage");
  std::vector<std::string> names;
  for (int i = 0; i <= kGroups; ++i) names.push_back(name_of(i));
  int opened = 0;
  int matched = 0;
  for (int round = 0; round < 300; ++round) {
    Files f = pristine();
    std::string& target = round % 3 == 0 ? f.dbf : f.ndx;
    int hits = 1 + static_cast<int>(rnd(8));
    for (int h = 0; h < hits; ++h) {
      // Mostly the headers and block starts, where the counts and links live.
      size_t at = rnd(2) ? rnd(static_cast<uint32_t>(target.size()))
                         : rnd(static_cast<uint32_t>(target.size() / kBlock)) * kBlock + rnd(24);
      target[at] = static_cast<char>(rnd(2) ? rnd(256) : (rnd(2) ? 0 : 0xFF));
    }
    tptest::write_file(dir + "/DIRSCAN.DBF", f.dbf);
    tptest::write_file(dir + "/GRP_NAME.NDX", f.ndx);
    dbase::Table table;
    if (table.open(dir + "/DIRSCAN") != 0 || table.open_index(dir + "/GRP_NAME") != 0) {
      continue;
    }
    ++opened;
    int steps = 0;
    for (int r = table.first(); r == 0 && !table.eof(); r = table.skip()) {
      ASSERT_LE(++steps, kGroups) << "round " << round;
      table.text(0);
    }
    for (int i = 0; i < kGroups; i += 7) {
      int r = table.seek(name_of(i) + " ");
      EXPECT_TRUE(r == 0 || r == 2 || r == 3 || r == -1);
      table.go(i + 1);
      table.skip();
    }
    table.last();
    // The one walk for many keys finds what their seeks find, whenever it
    // stands in for them, also when it stops early; a visit of what it
    // found stays in its buffers.
    for (size_t count : {names.size(), size_t{7}, size_t{20}}) {
      std::vector<std::string_view> keys(names.begin(), names.begin() + static_cast<long>(count));
      std::vector<long> recnos;
      if (table.seek_all(keys, " ", recnos) == 0) {
        ++matched;
        for (size_t i = 0; i < keys.size(); ++i) {
          long alone = table.seek(names[i] + " ") == 0 ? table.recno() : 0;
          EXPECT_EQ(recnos[i], alone) << "round " << round << ", " << names[i] << " of " << count;
        }
      }
      table.visit(recnos, [&table](size_t) { table.text(0); });
    }
  }
  // Most damage lands where open cannot see it; the walks must have met it.
  EXPECT_GT(opened, 150) << opened;
  EXPECT_GT(matched, 150) << matched;
}

}  // namespace
