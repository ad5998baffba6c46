// The demo's news intake: an article is filed as the next number of each
// known group in its Newsgroups line and the group's HIGH_NUM is raised; an
// article for no known group is kept with its reason and changes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbase/dbase_table.h"
#include "support/run_reader.h"
#include "table_builder/group_tables.h"

namespace fs = std::filesystem;

namespace {

struct IntakeSite {
  std::string root = tptest::make_scratch_dir("demo_rnews");

  IntakeSite() {
    fs::create_directories(root + "/waffle/bin");
    fs::create_directories(root + "/news/alt/test");
    fs::create_directories(root + "/news/Comp/Lang");
    std::vector<tables::GroupSpec> groups(3);
    groups[0].name = "alt.test";
    groups[0].highNum = 2;
    groups[0].dir = "c:\\news\\alt\\test";
    groups[1].name = "comp.lang";
    groups[1].alias = "cl";
    groups[1].highNum = 7;
    groups[1].dir = "c:\\NEWS\\comp\\lang";  // spelt otherwise than on disk
    groups[2].name = "gone.group";
    groups[2].dir = "c:\\news\\gone";
    std::string err;
    // EXPECT rather than ASSERT, because a constructor cannot contain gtest's fatal assertions.
    EXPECT_EQ(tables::write_group_tables(root + "/waffle/bin", groups, {}, err), 0) << err;
    // A stray article above the table's HIGH_NUM is not overwritten.
    tptest::write_file(root + "/news/alt/test/3", "older\r\n");
  }

  int intake(const std::string& article) {
    tptest::write_file(root + "/in", article);
    std::string cmd = "TIDEPOOL_DRIVES='C=" + root + "' '" + TIDEPOOL_BUILD_DIR +
                      "/tools/demo_rnews' -s '" + root + "' <'" + root + "/in'";
    int s = std::system(cmd.c_str());
    // A run ended by a signal gives -1, so it can't pass for exit status 0.
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }

  std::string high_num(const std::string& group) {
    dbase::Table table;
    EXPECT_EQ(table.open(root + "/waffle/bin/DIRSCAN"), 0);
    EXPECT_EQ(table.open_index(root + "/waffle/bin/GRP_NAME"), 0);
    // The blank after the name ends the key there, so a longer name with the same beginning does
    // not match.
    if (table.seek(group + " ") != 0)
      return "missing";
    std::string text = table.text(table.field("HIGH_NUM"));
    // Numbers are right-aligned in the field, so the leading blanks are cut: "         8" becomes
    // "8".
    return text.substr(text.find_first_not_of(' '));
  }
};

TEST(DemoRnews, FilesEachKnownGroupAndRaisesItsHighNumber) {
  IntakeSite site;
  std::string article =
      "Path: n!demo\r\nFrom: demo@n (D)\r\nNewsgroups: alt.test, COMP.LANG,no.such\r\n"
      "Subject: hi\r\n\r\nbody\r\n";
  std::string tableBefore = tptest::read_file(site.root + "/waffle/bin/DIRSCAN.DBF");
  ASSERT_EQ(site.intake(article), 0);
  EXPECT_EQ(tptest::read_file(site.root + "/news/alt/test/4"), article);
  EXPECT_EQ(tptest::read_file(site.root + "/news/alt/test/3"), "older\r\n");
  EXPECT_EQ(tptest::read_file(site.root + "/news/Comp/Lang/8"), article);
  EXPECT_EQ(site.high_num("alt.test"), "4");
  EXPECT_EQ(site.high_num("comp.lang"), "8");
  EXPECT_EQ(site.high_num("gone.group"), "0");
  // Only the HIGH_NUM bytes changed (and the header's date).
  std::string tableAfter = tptest::read_file(site.root + "/waffle/bin/DIRSCAN.DBF");
  ASSERT_EQ(tableAfter.size(), tableBefore.size());
  int differing = 0;
  for (size_t i = 4; i < tableAfter.size(); ++i) differing += tableAfter[i] != tableBefore[i];
  EXPECT_EQ(differing, 2);
  EXPECT_FALSE(fs::exists(site.root + "/rejected"));

  // The next article takes the next numbers. The reader's envelope line is
  // not stored; a body line like it is.
  const std::string body = "\r\nFrom the body\r\n";
  ASSERT_EQ(site.intake("Path: n!demo\r\nFrom demo\r\nNewsgroups: alt.test\r\n" + body), 0);
  EXPECT_EQ(tptest::read_file(site.root + "/news/alt/test/5"),
            "Path: n!demo\r\nNewsgroups: alt.test\r\n" + body);
  ASSERT_EQ(site.intake(article), 0);
  EXPECT_EQ(site.high_num("alt.test"), "6");
  EXPECT_TRUE(fs::exists(site.root + "/news/alt/test/6"));
}

TEST(DemoRnews, KeepsArticlesForNoKnownGroupWithTheReason) {
  IntakeSite site;
  std::string tableBefore = tptest::read_file(site.root + "/waffle/bin/DIRSCAN.DBF");
  // The reason lists unknown groups joined by a comma and a blank, whatever the spacing in the
  // article. In the third case the Newsgroups line stands after the blank line, so it is body text
  // and does not count.
  const std::pair<std::string, std::string> cases[] = {
      {"Newsgroups: no.such,other\r\n\r\nx\r\n", "no.such, other"},
      {"Newsgroups: gone.group\r\n\r\nx\r\n", "gone.group (no directory)"},
      {"Subject: none\r\n\r\nNewsgroups: alt.test\r\n", "no Newsgroups line"},
      {"", "no Newsgroups line"},
  };
  int n = 0;
  for (const auto& [article, reason] : cases) {
    ++n;
    // Keeping an article aside still counts as success for the exit status.
    ASSERT_EQ(site.intake(article), 0) << reason;
    std::string kept = site.root + "/rejected/" + std::to_string(n);
    EXPECT_EQ(tptest::read_file(kept), article);
    EXPECT_NE(tptest::read_file(kept + ".reason").find(reason), std::string::npos) << reason;
  }
  // Compared whole, header date included, unlike the test above.
  EXPECT_EQ(tptest::read_file(site.root + "/waffle/bin/DIRSCAN.DBF"), tableBefore);
  EXPECT_FALSE(fs::exists(site.root + "/news/alt/test/4"));
}

}  // namespace
