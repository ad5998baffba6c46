// The table builder: file layout as a dBASE III writer lays it out, the
// group table read back through our reader, the description format and the
// build_tables command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"
#include "table_builder/dbf_writer.h"
#include "table_builder/group_tables.h"
#include "table_builder/ndx_lookup.h"
#include "table_builder/ndx_writer.h"
#include "table_builder/record_field.h"

namespace {

// Bytes are stored lowest first, so the loop starts at the fourth and shifts down: E8 03 00 00
// gives 1000. The cast to unsigned char stops bytes from 0x80 up from being sign-extended into the
// result.
uint32_t u32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}
// Same byte order as u32, for two bytes: 61 03 gives 865.
uint16_t u16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Character fields come back padded to their full width, so names are trimmed before they are
// compared. A field of blanks gives an empty string.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Four digits with leading zeros make byte order equal number order: 7 gives grp.0007. The number
// must stay below 10000, since a fifth digit would make 4 - s.size() wrap round to a huge count.
std::string name_of(int i) {
  std::string s = std::to_string(i);
  return "grp." + std::string(4 - s.size(), '0') + s;
}

// Checks an index tree's shape: every leaf at one depth, leaves full except
// the last, each interior key the largest key below it. Collects the leaf
// entries in order.
struct TreeCheck {
  // Only a reference, so the file image must outlive the check.
  const std::string& ndx;
  // The distance from one entry to the next: four bytes of child block, four of record number,
  // then the key.
  size_t g;
  size_t k;
  std::vector<int> leafDepths;
  std::vector<int> leafCounts;
  std::vector<std::string> keys;

  // Goes down depth first and returns the largest key under the block, which is what the parent
  // needs to check its own key. Leaves are reached left to right, so keys is filled in index
  // order.
  std::string walk(uint32_t block, int depth) {
    size_t base = block * 512u;
    int n = u16(ndx, base);
    // Entries start at offset 4 with the child block number. Zero there means the entry points at
    // a record and not at a lower block, which makes the page a leaf.
    bool leaf = u32(ndx, base + 4) == 0;
    if (leaf) {
      leafDepths.push_back(depth);
      leafCounts.push_back(n);
      for (int i = 0; i < n; ++i) keys.push_back(ndx.substr(base + 4 + i * g + 8, k));
      return n ? keys.back() : std::string();
    }
    std::string largest;
    // An interior page with n keys has n + 1 children. The last child has a block number but no
    // key of its own, so it is walked without a key comparison, and its largest key becomes the
    // result for the whole page.
    for (int i = 0; i <= n; ++i) {
      largest = walk(u32(ndx, base + 4 + i * g), depth + 1);
      if (i < n) {
        EXPECT_EQ(ndx.substr(base + 4 + i * g + 8, k), largest) << "block " << block;
        EXPECT_EQ(u32(ndx, base + 4 + i * g + 4), 0u);
      }
    }
    EXPECT_EQ(u32(ndx, base + 4 + n * g + 4), 0u);
    return largest;
  }
};

// Follows one set of 1000 groups through three views: the raw bytes of the table, the raw pages of
// both indexes, and the reader that opens them by name.
TEST(TableBuilder, ThousandGroupsLayoutAndReadBack) {
  std::vector<tables::GroupSpec> groups;
  for (int i = 999; i >= 0; --i) {  // stored in reverse name order
    tables::GroupSpec g;
    g.name = name_of(i);
    // Only multiples of three get an alias, 334 of the 1000. The other 666 share a blank key, yet
    // the ALIAS index must still hold 1000 entries, so blanks and duplicates are indexed too.
    g.alias = i % 3 ? "" : "ALIAS." + std::to_string(i);
    g.highNum = i * 7;
    g.dir = "c:\\news\\" + std::to_string(i);
    g.group[0] = "5";
    g.ask[7] = "Organization";
    groups.push_back(g);
  }
  // Element 10 is the group made with i = 989, because the loop counts down from 999. It is looked
  // up again by that name below.
  groups[10].highNum = 12345678901;  // too wide for N10
  std::string dir = tptest::make_scratch_dir("builder_1000");
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, groups, {}, err), 0) << err;

  std::string dbf = tptest::read_file(dir + "/DIRSCAN.DBF");
  EXPECT_EQ(dbf[0], 0x03);
  tables::DbfDate today = tables::today();
  EXPECT_EQ(dbf[1], today.year % 100);
  EXPECT_EQ(dbf[2], today.month);
  EXPECT_EQ(dbf[3], today.day);
  EXPECT_EQ(u32(dbf, 4), 1000u);
  // 32 bytes of file header, 26 field descriptors of 32 bytes and the closing 0x0D make 865, the
  // offset of the first record.
  EXPECT_EQ(u16(dbf, 8), 32 + 26 * 32 + 1);
  EXPECT_EQ(u16(dbf, 10), 937);
  EXPECT_EQ(dbf[u16(dbf, 8) - 1], 0x0D);
  // Header, 1000 records without gaps and one end mark: 865 + 937000 + 1 = 937866 bytes.
  EXPECT_EQ(dbf.size(), 865u + 1000u * 937u + 1u);
  EXPECT_EQ(dbf.back(), 0x1A);

  for (const char* index : {"GRP_NAME", "ALIAS"}) {
    SCOPED_TRACE(index);
    std::string ndx = tptest::read_file(dir + "/" + index + ".NDX");
    ASSERT_EQ(ndx.size() % 512, 0u);
    // The page count in the header includes the header page itself, so it equals the file size in
    // units of 512 bytes.
    EXPECT_EQ(u32(ndx, 4), ndx.size() / 512);
    EXPECT_EQ(u16(ndx, 12), 80);
    EXPECT_EQ(u16(ndx, 14), 5);
    EXPECT_EQ(u16(ndx, 16), 0);
    // An entry is 4 + 4 + 80 = 88 bytes. After the four bytes at the start of a page, 508 are
    // left, and 508 / 88 gives the five keys per page checked above.
    EXPECT_EQ(u16(ndx, 18), 88);
    // The key expression is text ended by a zero byte, so building the string from c_str() + 24
    // stops at its end and not at the end of the file.
    EXPECT_EQ(std::string(ndx.c_str() + 24), index);
    TreeCheck t{ndx, 88, 80, {}, {}, {}};
    // The first four header bytes hold the root's block number, where the walk begins at depth 0.
    t.walk(u32(ndx, 0), 0);
    ASSERT_EQ(t.keys.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(t.keys.begin(), t.keys.end()));
    // 1000 keys at five a leaf need 200 leaves. With up to six children a page, these need 34
    // pages above them, then 6, then one root, so the leaves lie at depth 3.
    EXPECT_EQ(t.leafDepths.front(), 3);  // four levels below the header
    EXPECT_TRUE(std::all_of(t.leafDepths.begin(), t.leafDepths.end(),
                            [&](int d) { return d == t.leafDepths.front(); }));
    EXPECT_TRUE(
        std::all_of(t.leafCounts.begin(), t.leafCounts.end() - 1, [](int c) { return c == 5; }));
  }

  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  int name = table.field("GRP_NAME"), high = table.field("HIGH_NUM"), ask8 = table.field("ASK8");
  int g1 = table.field("GROUP1"), dirField = table.field("DIR");
  // A field that is not in the table gives a negative number, so checking the smallest of the five
  // covers them together.
  ASSERT_GE(std::min({name, high, ask8, g1, dirField}), 0);
  ASSERT_EQ(table.open_index(dir + "/GRP_NAME"), 0);
  int i = 0;
  // The bound of 1001 ends the loop even if the index never reports its end. The count check after
  // it then fails instead of the test hanging.
  for (table.first(); !table.eof() && i < 1001; table.skip(), ++i) {
    ASSERT_EQ(rtrim(table.text(name)), name_of(i));
    // Records keep the order of the vector while the index gives name order: grp.0000 was pushed
    // last and is record 1000, grp.0999 is record 1.
    ASSERT_EQ(table.recno(), 1000 - i);
  }
  EXPECT_EQ(i, 1000);
  for (int j : {0, 1, 499, 998, 999}) {
    ASSERT_EQ(table.seek(name_of(j) + " "), 0) << j;
    EXPECT_EQ(table.recno(), 1000 - j);
  }
  ASSERT_EQ(table.seek("grp.0007 "), 0);
  EXPECT_EQ(table.text(high), "        49");
  EXPECT_EQ(table.text(ask8), "Organization" + std::string(18, ' '));
  EXPECT_EQ(table.text(g1), "5        ");
  EXPECT_EQ(rtrim(table.text(dirField)), "c:\\news\\7");
  ASSERT_EQ(table.seek(name_of(989) + " "), 0);
  // A number with more digits than the field has places is stored as asterisks, not cut short. The
  // eleven digits given to this group do not fit in ten.
  EXPECT_EQ(table.text(high), "**********");
  // The reader's seek accepts the beginning of a key, so this matches. The next two miss: 2 means
  // a larger key follows, as grp.0001 does after grp.00000, and 3 means the search ran past the
  // last key, grp.0999.
  EXPECT_EQ(table.seek("grp.00"), 0);
  EXPECT_EQ(table.seek("grp.00000"), 2);
  EXPECT_EQ(table.seek("grp.1"), 3);

  // The return value is the position of the index among the open ones. Opening a second index
  // gives 1, and that number is handed to select_index before seeking by alias.
  ASSERT_EQ(table.open_index(dir + "/ALIAS"), 1);
  ASSERT_EQ(table.select_index(1), 0);
  ASSERT_EQ(table.seek("ALIAS.30 "), 0);
  EXPECT_EQ(rtrim(table.text(name)), "grp.0030");
}

// Full-width names are found with the group table's extra blank, which falls
// beyond the key; a table without a field really lacks it.
// One descent finds each key of a deep index, and only whole keys; the
// record's field is then read and written in place.
TEST(TableBuilder, KeysFoundByOneDescentAndFieldsChangedInPlace) {
  std::vector<tables::GroupSpec> groups;
  for (int i = 0; i < 1000; ++i) {
    tables::GroupSpec g;
    // 7919 shares no factor with 1000, so the remainders run through 0 to 999 once each and the
    // names stay distinct: i = 1 gives tp.g919, i = 2 gives tp.g838.
    g.name = "tp.g" + std::to_string((i * 7919) % 1000);  // not in name order
    g.highNum = i;
    groups.push_back(g);
  }
  std::string dir = tptest::make_scratch_dir("builder_lookup");
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, groups, {}, err), 0) << err;
  for (int i = 0; i < 1000; ++i) {
    uint32_t recno = 0;
    ASSERT_EQ(
        tables::ndx_lookup(dir + "/GRP_NAME.NDX", groups[static_cast<size_t>(i)].name, recno, err),
        0)
        << groups[static_cast<size_t>(i)].name << err;
    // Records are numbered from 1 in the order of the vector, so element i is record i + 1
    // wherever its key lies in the index.
    EXPECT_EQ(recno, static_cast<uint32_t>(i + 1));
  }
  uint32_t recno = 0;
  // Unlike the reader's seek, ndx_lookup wants the whole key. The prefix tp.g, which begins every
  // name here, is therefore not found and gives 1.
  for (const char* missing : {"tp.g", "tp.g1000", "tp.g99x", "a", "zz", ""})
    EXPECT_EQ(tables::ndx_lookup(dir + "/GRP_NAME.NDX", missing, recno, err), 1) << missing;
  // A page of 0xFF bytes has no usable header. That and an absent file must give -1, so that a
  // caller can tell a bad index from a missing name.
  tptest::write_file(dir + "/BAD.NDX", std::string(512, '\xff'));
  EXPECT_EQ(tables::ndx_lookup(dir + "/BAD.NDX", "tp.g1", recno, err), -1);
  EXPECT_EQ(tables::ndx_lookup(dir + "/NONE.NDX", "tp.g1", recno, err), -1);

  tables::RecordFields table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN.DBF", err), 0) << err;
  tables::RecordFields::Place name;
  tables::RecordFields::Place high;
  ASSERT_TRUE(table.find("GRP_NAME", name));
  ASSERT_TRUE(table.find("HIGH_NUM", high));
  // The second find runs only when NOSUCH was rightly not found. It fills high afresh, so the
  // calls below do not depend on what the failed find left there.
  EXPECT_FALSE(table.find("NOSUCH", high) || !table.find("HIGH_NUM", high));
  std::string value;
  // Starts as true, so the false expected below can only come from read.
  bool deleted = true;
  ASSERT_TRUE(table.read(500, name, value, deleted));
  EXPECT_EQ(value, groups[499].name + std::string(80 - groups[499].name.size(), ' '));
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(table.write(500, high, "4711"));
  // Eleven characters for a field of ten are refused here, where the table writer would store
  // asterisks. Record numbers outside 1 to 1000 are refused as well.
  EXPECT_FALSE(table.write(500, high, "12345678901"));
  EXPECT_FALSE(table.write(1001, high, "1"));
  EXPECT_FALSE(table.read(0, high, value, deleted));
  dbase::Table t;
  ASSERT_EQ(t.open(dir + "/DIRSCAN"), 0);
  // A separate reader opens the file after the writes. It sees 4711 set against the right edge,
  // which also shows that the refused write to the same record changed nothing.
  ASSERT_EQ(t.go(500), 0);
  EXPECT_EQ(t.text(t.field("HIGH_NUM")), "      4711");
}

TEST(TableBuilder, WideNamesAndOmittedFields) {
  std::vector<tables::GroupSpec> groups(2);
  groups[0].name = std::string(80, 'w');
  groups[1].name = std::string(79, 'w');
  tables::TableOptions options;
  // Field names to omit match without regard to case: warn removes WARN. ASK4 is checked to show
  // that leaving out ASK3 does not take its neighbour along.
  options.omitFields = {"warn", "ASK3"};
  std::string dir = tptest::make_scratch_dir("builder_wide");
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, groups, options, err), 0) << err;
  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  EXPECT_EQ(table.field("WARN"), -1);
  EXPECT_EQ(table.field("ASK3"), -1);
  EXPECT_GE(table.field("ASK4"), 0);
  ASSERT_EQ(table.open_index(dir + "/GRP_NAME"), 0);
  ASSERT_EQ(table.seek(std::string(80, 'w') + " "), 0);
  EXPECT_EQ(table.recno(), 1);
  // With the blank the search text is exactly 80 characters and equals the padded key of record 2.
  // Without it, 79 letters would also be the beginning of the 80-letter name.
  ASSERT_EQ(table.seek(std::string(79, 'w') + " "), 0);
  EXPECT_EQ(table.recno(), 2);
}

// On an empty table first and last succeed but leave the reader at the end, and a seek reports 3,
// as it does past the last key.
TEST(TableBuilder, EmptyTable) {
  std::string dir = tptest::make_scratch_dir("builder_empty");
  std::string err;
  ASSERT_EQ(tables::write_group_tables(dir, {}, {}, err), 0) << err;
  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  ASSERT_EQ(table.open_index(dir + "/GRP_NAME"), 0);
  EXPECT_EQ(table.record_count(), 0);
  EXPECT_EQ(table.first(), 0);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.last(), 0);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.seek("a "), 3);
}

TEST(TableBuilder, NumericIndexWalksInOrder) {
  std::vector<tables::NdxEntry> entries;
  std::vector<double> values = {5, -2.5, 1e9, 0, 3, 3, -100, 42};
  for (size_t i = 0; i < 40; ++i) {
    // Five rounds over the eight values, each round adding 1: i = 9 gives -2.5 + 1 = -1.5. The
    // entries go in unsorted and with duplicates, so the order seen in the walk has to come from
    // ndx_image.
    entries.push_back(
        {tables::ndx_numeric_key(values[i % values.size()] + static_cast<double>(i / 8)),
         static_cast<uint32_t>(i + 1)});
  }
  std::string err;
  std::string ndx = tables::ndx_image({"HIGH_NUM", 8, 1, false}, entries, err);
  ASSERT_FALSE(ndx.empty()) << err;
  // The records stay blank on purpose of the check: the walk uses only record numbers, from which
  // the loop below works out each value again.
  std::vector<tables::DbfRecord> records(40);
  std::string dbf = tables::dbf_image({{"HIGH_NUM", 'N', 10, 0}}, records, {}, err);
  std::string dir = tptest::make_scratch_dir("builder_numeric");
  tptest::write_file(dir + "/T.DBF", dbf);
  tptest::write_file(dir + "/N.NDX", ndx);

  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/T"), 0);
  ASSERT_EQ(table.open_index(dir + "/N"), 0);
  std::vector<double> walked;
  for (table.first(); !table.eof() && walked.size() <= 40; table.skip()) {
    size_t i = static_cast<size_t>(table.recno() - 1);
    walked.push_back(values[i % values.size()] + static_cast<double>(i / 8));
  }
  ASSERT_EQ(walked.size(), 40u);
  EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
}

TEST(GroupDescription, ReadsEveryKey) {
  // The text mixes line ends, key case and spacing around the equals sign, which must make no
  // difference to the result.
  const char* text =
      "# two groups\n"
      "group comp.lang.c\r\n"
      "  ALIAS    = c-lang\n"
      "high_num = -7\n"
      "dir=c:\\news\\c # not a comment\n"
      "read = 10\n"
      "post = 20\n"
      "group1 = 3\n"
      "group8 = 9\n"
      "ask1 = Organization\n"
      "ask8 = \"  Keep  \"\n"
      "dist = world\n"
      "mod = a=b@example.org\n"
      "sig = c.sig\n"
      "warn = c:\\warn.txt\n"
      "\n"
      "omit WARN sig\n"
      "group old.stuff\n"
      "deleted = yes\n";
  std::vector<tables::GroupSpec> groups;
  tables::TableOptions options;
  std::string err;
  ASSERT_TRUE(tables::parse_group_description(text, groups, options, err)) << err;
  ASSERT_EQ(groups.size(), 2u);
  const tables::GroupSpec& g = groups[0];
  EXPECT_EQ(g.name, "comp.lang.c");
  EXPECT_EQ(g.alias, "c-lang");
  EXPECT_EQ(g.highNum, -7);
  // A # starts a comment only at the beginning of a line; within a value it is kept.
  EXPECT_EQ(g.dir, "c:\\news\\c # not a comment");
  EXPECT_EQ(g.read, "10");
  EXPECT_EQ(g.post, "20");
  EXPECT_EQ(g.group[0], "3");
  EXPECT_EQ(g.group[7], "9");
  EXPECT_EQ(g.ask[0], "Organization");
  // Quotes keep the blanks at both ends, which are otherwise trimmed from a value.
  EXPECT_EQ(g.ask[7], "  Keep  ");
  EXPECT_EQ(g.dist, "world");
  // The line is split at its first equals sign, so later ones belong to the value.
  EXPECT_EQ(g.mod, "a=b@example.org");
  EXPECT_EQ(g.sig, "c.sig");
  EXPECT_EQ(g.warn, "c:\\warn.txt");
  EXPECT_FALSE(g.deleted);
  EXPECT_EQ(groups[1].name, "old.stuff");
  EXPECT_TRUE(groups[1].deleted);
  EXPECT_EQ(options.omitFields, (std::vector<std::string>{"WARN", "sig"}));
}

TEST(GroupDescription, ErrorsNameTheLine) {
  struct Bad {
    const char* text;
    const char* error;
  };
  // Blank lines count towards the line number, as the ask9 case shows. Control bytes in a refused
  // name come back as printable text: the escape byte is reported as the four characters \x1b.
  const Bad cases[] = {
      {"alias = x\n", "line 1: \"alias\" before the first group"},
      {"group a\nhigh_num = 12x\n", "line 2: high_num is not a number"},
      {"group a\nhigh_num =\n", "line 2: high_num is not a number"},
      {"group a\n\nask9 = x\n", "line 3: unknown key \"ask9\""},
      {"group a\ndeleted = maybe\n", "line 2: deleted must be yes or no"},
      {"group\n", "line 1: group without a name"},
      {"omit\n", "line 1: omit without a field name"},
      {"group a\nfrobnicate\n", "line 2: expected"},
      {"group a.b\ngroup a..b\n", "line 2: not a valid newsgroup name (a..b)"},
      {"group ctl.\x1b[2J\n", "line 1: not a valid newsgroup name (ctl.\\x1b[2J)"},
      {"group a b\n", "line 1: not a valid newsgroup name (a b)"},
      {"group c:.x\n", "line 1: not a valid newsgroup name (c:.x)"},
      {"group a\nalias = x.\n", "line 2: not a valid newsgroup name (x.)"},
  };
  for (const Bad& c : cases) {
    std::vector<tables::GroupSpec> groups;
    tables::TableOptions options;
    std::string err;
    EXPECT_FALSE(tables::parse_group_description(c.text, groups, options, err)) << c.text;
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " gave: " << err;
  }
}

TEST(BuildTables, Command) {
  std::string tool = std::string(TIDEPOOL_BUILD_DIR) + "/tools/build_tables";
  std::string dir = tptest::make_scratch_dir("build_tables_cli");
  // Runs the tool through the shell and returns its exit status, or -1 if it did not exit
  // normally. Arguments carry their own quotes. Each run overwrites the err file, so messages must
  // be read before the next run.
  auto run = [&](const std::string& args) {
    int s = std::system(("'" + tool + "' " + args + " 2>'" + dir + "/err'").c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  tptest::write_file(dir + "/good.txt", "group rec.music\nhigh_num = 12\ngroup alt.x\nalias = x\n");
  tptest::write_file(dir + "/bad.txt", "group rec.music\n\nhigh = 12\n");
  // The exit status tells wrong usage (2) from a failed build (1).
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("'" + dir + "/missing.txt' '" + dir + "'"), 1);
  EXPECT_EQ(run("'" + dir + "/bad.txt' '" + dir + "'"), 1);
  EXPECT_NE(tptest::read_file(dir + "/err").find("line 3"), std::string::npos);
  // The zero byte is added as a string of length one, because inside a literal it would end the
  // text early.
  tptest::write_file(dir + "/hostile.txt",
                     "group rec.music\ngroup nul.gr" + std::string(1, '\0') + "oup\n");
  EXPECT_EQ(run("'" + dir + "/hostile.txt' '" + dir + "'"), 1);
  EXPECT_NE(
      tptest::read_file(dir + "/err").find("line 2: not a valid newsgroup name (nul.gr\\x00oup)"),
      std::string::npos);
  // None of the failed runs so far may leave a table behind, even though the first group in both
  // bad descriptions was valid.
  EXPECT_FALSE(std::filesystem::exists(dir + "/DIRSCAN.DBF"));
  EXPECT_EQ(run("'" + dir + "/good.txt' '" + dir + "/nodir'"), 1);
  ASSERT_EQ(run("'" + dir + "/good.txt' '" + dir + "'"), 0);

  dbase::Table table;
  ASSERT_EQ(table.open(dir + "/DIRSCAN"), 0);
  ASSERT_EQ(table.open_index(dir + "/ALIAS"), 0);
  ASSERT_EQ(table.seek("x "), 0);
  EXPECT_EQ(rtrim(table.text(table.field("GRP_NAME"))), "alt.x");
  ASSERT_EQ(table.open_index(dir + "/GRP_NAME"), 1);
  ASSERT_EQ(table.select_index(1), 0);
  ASSERT_EQ(table.seek("rec.music "), 0);
  EXPECT_EQ(table.text(table.field("HIGH_NUM")), "        12");
}

}  // namespace
