// The keys of the site file and how their values are taken.
#include "frame/site_info.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal.h"
#include "support/dos_host_tree.h"

using namespace std::string_literals;

namespace {

// What one run of lines leaves behind: the result of the last line handed over, the site filled by
// all of them together, and the message text.
struct Taken {
  int result;
  SiteInfo site;
  std::string message;
};

// Feeds the lines in order to one SiteInfo, so later lines see what earlier ones set. It stops at
// the first nonzero result, which keeps that result and its message from being overwritten by a
// following line.
Taken take(std::initializer_list<std::string> lines) {
  Taken t{0, {}, {}};
  for (const std::string& line : lines) {
    t.result = t.site.take_line(line, t.message);
    if (t.result != 0)
      break;
  }
  return t;
}

TEST(SiteInfo, NodeAndOrganKeepTheirValueAsWritten) {
  EXPECT_EQ(take({"node: mysite\n"}).site.nodeName, "mysite");
  // Blanks on both sides of the colon are dropped, but trailing ones stay in the value; only the
  // line end is cut.
  EXPECT_EQ(take({"Node : My Site  \n"}).site.nodeName, "My Site  ");
  // Only the first colon splits the line, so a value may hold colons itself.
  EXPECT_EQ(take({"NODE:\t a:b\n"}).site.nodeName, "a:b");
  EXPECT_EQ(take({"NODE: one\n", "NODE: two\n"}).site.nodeName, "two");
  // A key must match in full and start in the first column: neither the longer word nor the
  // indented line sets anything.
  EXPECT_EQ(take({"NODEX: a\n", " NODE: b\n"}).site.nodeName, "");
  EXPECT_EQ(take({"organ: Test Site\n"}).site.organization, "Test Site");
  EXPECT_EQ(take({"ORGANIZATION: x\n"}).site.organization, "");
}

TEST(SiteInfo, EntriesWithoutColonAreFatalOrIgnored) {
  struct Case {
    const char* line;
    const char* message;  // empty: ignored
  };
  const Case cases[] = {
      {"NODE mysite\n", "!!! NODE ENTRY IN STATIC FILE NOT CORRECT !!!"},
      {"ORGAN x\n", "!!! ORGAN ENTRY IN STATIC FILE NOT CORRECT !!!"},
      {"USER x\n", "!!! USER DIRECTORY ENTRY IN STATIC FILE NOT CORRECT !!!"},
      {"MAIL_OK 20\n", ""},
      {"NETMAIL_OK 20\n", ""},
      {"TIMEZONE MEZ\n", ""},
  };
  for (const Case& k : cases) {
    Taken t = take({k.line});
    // An empty message starts with its NUL, which makes the expected result 0; any text there
    // expects -1.
    EXPECT_EQ(t.result, *k.message ? -1 : 0) << k.line;
    EXPECT_EQ(t.message, k.message) << k.line;
  }
  EXPECT_EQ(take({"MAIL_OK 20\n"}).site.mailLevel, 0);
}

TEST(SiteInfo, Levels) {
  Taken t = take({"MAIL_OK: 20\n", "netmail_ok:\t-5x\n"});
  EXPECT_EQ(t.site.mailLevel, 20);
  EXPECT_EQ(t.site.netmailLevel, -5);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(take({"MAIL_OK: 70000\n"}).site.mailLevel, 4464);  // cut to 16 bits
  EXPECT_EQ(take({"MAIL_OK: none\n"}).site.mailLevel, 0);
}

TEST(SiteInfo, UserDirectory) {
  struct Case {
    const char* line;
    const char* value;
  };
  // Slashes turn into backslashes and a trailing one is kept. Quotes end the value, so " other" is
  // dropped. In the fourth case the drive's colon is the first one in the line and is taken as the
  // separator, which is why the value loses "c:".
  const Case cases[] = {
      {"user: c:/waffle/user\n", "c:\\waffle\\user"},
      {"USER: c:\\waffle\\user/\n", "c:\\waffle\\user\\"},
      {"USER: \"c:\\bbs\\users\" other\n", "c:\\bbs\\users"},
      {"user c:\\waffle\\user\n", "\\waffle\\user"},
      {"USER:\tc:\\u\r\n", "c:\\u"},
  };
  for (const Case& k : cases) EXPECT_EQ(take({k.line}).site.userRoot, k.value) << k.line;
}

TEST(SiteInfo, TimeZoneIsTheLastWord) {
  struct Case {
    const char* line;
    bool has;
    const char* value;
  };
  // The colon is optional here, unlike for NODE, and whichever word comes last wins, even "-0100".
  // A key with no word after it reports false. The bytes 0xE4 and 0x01 do not become part of the
  // word.
  const Case cases[] = {
      {"TIMEZONE: MEZ\n", true, "MEZ"},
      {"timezone MEZ\n", true, "MEZ"},
      {"TIMEZONE:MEZ\n", true, "MEZ"},
      {"TIMEZONE : -0100 MEZ\n", true, "MEZ"},
      {"TIMEZONE MEZ -0100\n", true, "-0100"},
      {"TIMEZONE\n", false, ""},
      {"TIMEZONE :\n", false, ""},
      {"TIMEZONE:\xe4MEZ\x01\n", true, "MEZ"},
  };
  for (const Case& k : cases) {
    std::string value;
    EXPECT_EQ(timezone_value(k.line, value), k.has) << k.line;
    if (k.has) {
      EXPECT_EQ(value, k.value) << k.line;
    }
  }
  // A later entry without a value leaves the earlier zone in place.
  EXPECT_EQ(take({"TIMEZONE: MEZ\n", "TIMEZONE\n"}).site.timeZone, "MEZ");
}

TEST(SiteInfo, LoadReadsTheFileInPieces) {
  tptest::DosHostTree t("site-load");
  t.dir("sys");
  // A line longer than 999 characters gives a second piece that is read as
  // a line of its own; a NUL ends the text of its piece; no final line end.
  std::string longLine = "ORGAN: " + std::string(992, 'o') + "NODE: fromrest\r\n";
  // The s suffix keeps the NUL inside the literal; as a plain C string the text would end at "A"
  // and the USER line would be lost. "ORGAN: " and 992 letters make exactly 999 characters, so the
  // second piece starts at "NODE:".
  t.file("sys/static", "# comment\r\n" + longLine + "TIMEZONE: A\0B\r\nUSER: c:\\u"s);
  ASSERT_EQ(t.map("C=" + t.root()), 0);
  SiteInfo site;
  site.load("c:\\sys");
  EXPECT_EQ(site.organization, std::string(992, 'o').substr(0, 119));
  EXPECT_EQ(site.nodeName, "fromrest");
  EXPECT_EQ(site.timeZone, "A");
  EXPECT_EQ(site.userRoot, "c:\\u");

  // Entries after several reads' worth of lines are still taken.
  std::string padding;
  // The 400 lines add up to 7890 bytes ahead of the entries that count.
  for (int i = 0; i < 400; ++i) padding += "# padding line " + std::to_string(i) + "\r\n";
  t.dir("big");
  t.file("big/static", padding + "NODE: late\r\nUSER: c:\\v\r\n");
  // The same object is loaded again, so the new values must replace those of the first load.
  site.load("c:\\big");
  EXPECT_EQ(site.nodeName, "late");
  EXPECT_EQ(site.userRoot, "c:\\v");
}

TEST(SiteInfoDeath, MissingOrBadFileEndsTheReader) {
  // In this style the child process starts the program anew and runs this test from its top, so
  // the tree and the drive mapping are set up there again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  tptest::DosHostTree t("site-fatal");
  t.dir("sys");
  t.file("sys/static", "NODE: a\r\nUSER \\u\r\n");
  t.file("keys", "xy");
  ASSERT_EQ(t.map("C=" + t.root()), 0);
  ::setenv("TIDEPOOL_KEYS", t.host("keys").c_str(), 1);
  auto load = [](const char* dir) {
    std::string err;
    kit::init_input(err);
    SiteInfo().load(dir);
  };
  EXPECT_EXIT(load("c:\\nowhere"), testing::ExitedWithCode(254), "");
  // The directory exists, but the USER line has no colon; its exit code differs from that of a
  // missing file.
  EXPECT_EXIT(load("c:\\sys"), testing::ExitedWithCode(255), "");
  ::unsetenv("TIDEPOOL_KEYS");
}

}  // namespace
