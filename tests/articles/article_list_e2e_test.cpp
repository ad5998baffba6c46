// The article list end to end: the reader runs headless on a small site and
// the screens, the join file and what the viewer got are checked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

std::string article(int n, const std::string& subject) {
  return "Path: a!b\nFrom: user" + std::to_string(n) + "@host\nSubject: " + subject +
         "\nDate: today\n\nbody of " + std::to_string(n) + "\n";
}

// A site with one group alt.test holding articles 1..count, subjects
// "Article n", and a viewer script that logs its argument and the file.
struct Site : tptest::FixtureSite {
  explicit Site(const std::string& tag, int count = 5, int perPage = 20) : FixtureSite(tag) {
    config[7] = std::to_string(perPage);
    add_group("alt.test", count);
    for (int n = 1; n <= count; ++n)
      add_article("alt/test", n, tptest::crlf(article(n, "Article " + std::to_string(n))));
    joinText = "alt.test 0\n";
    fs::create_directories(host("bin"));
    std::string script = "#!/bin/sh\nprintf '=== %s\\n' \"$1\" >> '" + viewLog() +
                         "'\ncat \"$1\" >> '" + viewLog() + "' 2>/dev/null\nexit 0\n";
    tptest::write_file(host("bin/view"), script);
    chmod(host("bin/view").c_str(), 0755);
  }
  std::string viewLog() const { return root + "/viewed.log"; }
  std::string viewed() const {
    return fs::exists(viewLog()) ? tptest::read_file(viewLog()) : std::string();
  }
  void setup(int16_t sortType, const std::vector<std::string>& keywords = {"ALL"}) {
    write_setup(tptest::usertp_cfg(57, sortType, keywords));
  }
};

// Line i of the list as shown starts at column 2: read mark, tag mark, "<",
// sender, ">", size, blank, subject.
std::string subject_at(const tptest::ScreenShot& s, int i) {
  return s.text(2 + i, 21, 12);
}
std::string marks_at(const tptest::ScreenShot& s, int i) {
  return s.text(2 + i, 2, 2);
}

TEST(ArticleListRun, PagesAndNextPage) {
  Site site("al_pages", 5, 3);
  auto r = site.run("<Enter>NQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& first = r.before_key(2);
  EXPECT_TRUE(first.contains("Pages:  2")) << first.dump();
  EXPECT_TRUE(first.contains("New:    3")) << first.dump();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(subject_at(first, i), "Article " + std::to_string(i + 1) + "   ");
  EXPECT_EQ(first.text(0), "Group: ALT.TEST" + std::string(55, ' ') + "Mode: VIEW");
  const auto& second = r.before_key(3);
  EXPECT_TRUE(second.contains("Pages:  1")) << second.dump();
  EXPECT_EQ(subject_at(second, 0), "Article 4   ");
  EXPECT_EQ(subject_at(second, 1), "Article 5   ");
  EXPECT_TRUE(second.contains("New:    2"));
  EXPECT_EQ(site.join(), "alt.test 0\r\n");
}

// More article files than the index holds: the page gets the lowest numbers
// above the mark, so marking the page read marks nothing unseen.
TEST(ArticleListRun, FullIndexKeepsTheLowestNumbers) {
  Site site("al_lowest", 0, 10);
  site.config[8] = "10";
  site.groups[0].highNum = 30;
  // Written in a scrambled order so that no directory order lists 1 to 10 first.
  for (int i = 0; i < 30; ++i) {
    int n = (i * 7) % 30 + 1;
    site.add_article("alt/test", n, tptest::crlf(article(n, "Article " + std::to_string(n))));
  }
  auto r = site.run("<Enter>RQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& s = r.before_key(2);
  EXPECT_TRUE(s.contains("New:   10")) << s.dump();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(subject_at(s, i), ("Article " + std::to_string(i + 1) + "    ").substr(0, 12))
        << s.dump();
  EXPECT_EQ(site.join(), "alt.test 10\r\n");
}

TEST(ArticleListRun, OnlyArticleFilesInNumberOrder) {
  Site site("al_order", 0);
  site.groups[0].highNum = 12;
  for (int n : {12, 3, 7})
    site.add_article("alt/test", n, tptest::crlf(article(n, "Article " + std::to_string(n))));
  // Not article files: no number, an extension, a leading zero, nine digits,
  // a directory.
  site.add_article("alt/test", 0, "x");
  tptest::write_file(site.host("news/alt/test/123456789"), "Subject: nine\n");
  tptest::write_file(site.host("news/alt/test/README"), "Subject: readme\n");
  tptest::write_file(site.host("news/alt/test/12.TXT"), "Subject: text\n");
  tptest::write_file(site.host("news/alt/test/007"), "Subject: zero\n");
  fs::create_directories(site.host("news/alt/test/99"));
  // Odd articles: empty, binary, and one of 700000 bytes.
  site.groups[0].highNum = 22;
  site.add_article("alt/test", 20, "");
  site.add_article("alt/test", 21, std::string("\xff\x01\0Subject: hidden\n", 19));
  site.add_article("alt/test", 22, "From: big@host\nSubject: big\n\n" + std::string(700000, 'b'));
  site.setup(3);  // no sort: the scan's own order shows
  auto r = site.run("<Enter>Q");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& s = r.before_key(2);
  EXPECT_TRUE(s.contains("New:    6")) << s.dump();
  EXPECT_EQ(subject_at(s, 0), "Article 3   ");
  EXPECT_EQ(subject_at(s, 1), "Article 7   ");
  EXPECT_EQ(subject_at(s, 2), "Article 12  ");
  const std::string blank57(57, ' ');
  EXPECT_EQ(s.text(5, 2, 76), "  <..noname..>   0 .. no subject .." + blank57.substr(16));
  EXPECT_EQ(s.text(6, 21, 16), ".. no subject ..");
  EXPECT_EQ(s.text(7, 2, 23), "  <big       >9999 big ");
}

TEST(ArticleListRun, ShowNewThresholdAndReadMarks) {
  struct Case {
    const char* name;
    std::string keys;
    int shown;         // lines on the page
    std::string join;  // join file afterwards
  } cases[] = {
      {"show new: above the mark, R then q saves", "<Enter>Rq", 2, "alt.test 42\r\n"},
      {"show all: everything, nothing saved", "A<Enter>RQ", 4, "alt.test 40\r\n"},
      {"2 rebuilds without saving", "<Enter>R2Q", 2, "alt.test 40\r\n"},
  };
  for (const auto& c : cases) {
    Site site("al_new", 0);
    site.groups[0].highNum = 42;
    for (int n = 39; n <= 42; ++n)
      site.add_article("alt/test", n, tptest::crlf(article(n, "Article " + std::to_string(n))));
    site.joinText = "alt.test 40\n";
    auto r = site.run(c.keys);
    ASSERT_EQ(r.status, 0) << c.name << r.err << r.last().dump();
    const tptest::ScreenShot* list = r.find("Group: ALT.TEST");
    ASSERT_NE(list, nullptr) << c.name;
    char count[16];
    std::snprintf(count, sizeof count, "New: %4d", c.shown);
    EXPECT_TRUE(list->contains(count)) << c.name << list->dump();
    EXPECT_EQ(site.join(), c.join) << c.name;
    if (c.keys == "<Enter>R2Q") {
      EXPECT_EQ(marks_at(r.before_key(3), 0), "R ") << r.before_key(3).dump();
      EXPECT_EQ(marks_at(r.before_key(4), 0), "  ") << r.before_key(4).dump();
    }
  }
}

// The page buffer keeps the lines of an earlier, longer page behind the
// current one: leaving a short page looks at its own lines only.
TEST(ArticleListRun, ShortPageAfterALongOneSavesItsOwnMark) {
  struct Case {
    std::string keys;  // R on alt.a's five lines, N to alt.b, then ...
    std::string join;
  } cases[] = {
      {"<Enter>RNRQ", "alt.a 5\r\nalt.b 2\r\n"},
      {"<Enter>RNQ", "alt.a 5\r\nalt.b 0\r\n"},
  };
  for (const Case& c : cases) {
    tptest::FixtureSite site("al_shortpage");
    site.add_group("alt.a", 5);
    site.add_group("alt.b", 2);
    for (int n = 1; n <= 5; ++n)
      site.add_article("alt/a", n, tptest::crlf(article(n, "A " + std::to_string(n))));
    for (int n = 1; n <= 2; ++n)
      site.add_article("alt/b", n, tptest::crlf(article(n, "B " + std::to_string(n))));
    site.joinText = "alt.a 0\nalt.b 0\n";
    auto r = site.run(c.keys);
    ASSERT_EQ(r.status, 0) << c.keys << r.err << r.last().dump();
    ASSERT_NE(r.find("Group: ALT.B"), nullptr) << c.keys;
    EXPECT_EQ(site.join(), c.join) << c.keys;
  }
}

TEST(ArticleListRun, NextOnLastPageOfLastGroupAsksToQuit) {
  Site site("al_quit", 3);
  // Read all, N: the group has nothing new left, the box and the question.
  auto r = site.run("<Enter>RN<Enter>y");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find("THAT'S ALL NEW NEWS"), nullptr);
  EXPECT_EQ(site.join(), "alt.test 3\r\n");
}

TEST(ArticleListRun, TaggingAndSorting) {
  Site site("al_tags", 5);
  // Subjects in reverse order of the numbers, so sorting by subject reverses.
  for (int n = 1; n <= 5; ++n)
    site.add_article("alt/test", n, tptest::crlf(article(n, std::string(1, char('f' - n)))));
  // T, tag 3, 1, 4, untag 1; A untags all; A tags all; Y untags line 1;
  // E 3 sorts by subject.
  std::string keys =
      "<Enter>T<Down><Down><Enter><Home><Enter><Down><Down><Down><Enter><Home><Enter>"
      "AA<Home>YE3Q";
  auto r = site.run(keys);
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  // Key numbers: 1 Enter, 2 T, 3-4 Down, 5 Enter, 6 Home, 7 Enter, 8-10 Down,
  // 11 Enter, 12 Home, 13 Enter, 14 A, 15 A, 16 Home, 17 Y, 18 E, 19 3, 20 Q.
  const auto& tagged = r.before_key(14);
  EXPECT_EQ(tagged.text(0, 70), "Mode: TAG ");
  std::vector<std::string> expect = {"  ", "  ", " M", " M", "  "};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(marks_at(tagged, i), expect[i]) << i << tagged.dump();
  const auto& none = r.before_key(15);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(marks_at(none, i), "  ") << i;
  const auto& all = r.before_key(16);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(marks_at(all, i), " M") << i;
  const auto& sorted = r.before_key(20);
  // Article 1 (subject "e", untagged) is now last; the others keep "M".
  EXPECT_EQ(sorted.text(2, 21, 1), "a") << sorted.dump();
  EXPECT_EQ(marks_at(sorted, 0), " M");
  EXPECT_EQ(marks_at(sorted, 3), " M");
  EXPECT_EQ(sorted.text(6, 21, 1), "e");
  EXPECT_EQ(marks_at(sorted, 4), "  ");
}

// The list moves with Up, Down, PgUp, PgDn, Home and End only: the Ctrl
// movement keys leave the highlight where it is.
TEST(ArticleListRun, CtrlMovementKeysDoNothing) {
  struct Case {
    std::string keys;
    int quitKey;  // the number of the key Q
    int tagged;
  } cases[] = {
      {"<Enter><CtrlEnd>YQ", 4, 0},
      {"<Enter><CtrlPgDn>YQ", 4, 0},
      {"<Enter><Down><CtrlHome>YQ", 5, 1},
      {"<Enter><Down><CtrlPgUp>YQ", 5, 1},
      {"<Enter><End>YQ", 4, 4},
  };
  for (const Case& c : cases) {
    Site site("al_ctrlkeys", 5);
    auto r = site.run(c.keys);
    ASSERT_EQ(r.status, 0) << c.keys << r.err;
    const auto& s = r.before_key(c.quitKey);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(marks_at(s, i), i == c.tagged ? " M" : "  ") << c.keys << " line " << i;
  }
}

TEST(ArticleListRun, LongGroupNameInStatusLine) {
  std::string name = "alt." + std::string(56, 'x');  // 60 characters
  tptest::FixtureSite site("al_long");
  site.add_group(name, 1, "long");
  site.add_article("long", 1, tptest::crlf(article(1, "one")));
  site.joinText = name + " 0\n";
  auto r = site.run("<Enter>Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  std::string upper = "ALT." + std::string(56, 'X');
  EXPECT_EQ(r.before_key(2).text(0, 0, 65), "Group: ..." + upper.substr(5))
      << r.before_key(2).dump();
}

TEST(ArticleListRun, HelpScreenLayout) {
  Site site("al_help", 1);
  auto r = site.run("<Enter>?xQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& help = r.before_key(3);
  // Positions count from the window's corner, which is the screen's.
  EXPECT_EQ(help.text(0, 35, 9), "Help Menu") << help.dump();
  EXPECT_EQ(help.text(1, 35, 9), "=========") << help.dump();
  EXPECT_EQ(help.text(5, 2, 21), "1        : Set filter");
  EXPECT_EQ(help.text(5, 42, 23), "2        : Reset filter");
  EXPECT_EQ(help.text(17, 2, 16), "Z        : Setup");
  EXPECT_EQ(help.text(17, 42, 25), "Q, X     : End newsreader");
  EXPECT_EQ(help.text(22, 33, 13), "PRESS ANY KEY");
  // Any key brings the list back.
  EXPECT_TRUE(r.before_key(4).contains("Mode: VIEW"));
}

struct ViewCase {
  const char* name;
  std::string swap;
  std::vector<std::string> keywords;
  bool whole;  // the viewer got the article file itself
};

TEST(ArticleListRun, ViewerGetsArticleOrFilteredCopy) {
  const ViewCase cases[] = {
      {"ALL swapped", "1", {"ALL"}, true},
      {"all unswapped", "0", {"all"}, true},
      {"A", "1", {"A", "Subject:"}, true},
      {"empty", "0", {"", "Subject:"}, true},
      {"filtered swapped", "1", {"Subject:"}, false},
      {"filtered unswapped", "0", {"Subject:"}, false},
  };
  for (const auto& c : cases) {
    Site site("al_view", 3);
    site.config[3] = c.swap;
    site.setup(0, c.keywords);
    auto r = site.run("<Enter><Down><Enter>Q");
    ASSERT_EQ(r.status, 0) << c.name << r.err << r.last().dump();
    std::string log = site.viewed();
    if (c.whole) {
      EXPECT_EQ(log, "=== 2\n" + tptest::crlf(article(2, "Article 2"))) << c.name;
    } else {
      std::string copy = "Subject: Article 2\r\n\r\nbody of 2\r\n";
      EXPECT_EQ(log.substr(0, 4), "=== ") << c.name;
      EXPECT_NE(log.find(site.user_dir()), std::string::npos) << c.name << log;
      EXPECT_EQ(log.substr(log.find('\n') + 1), copy) << c.name;
    }
    // Nothing is left behind in the home directory; article 2 read before
    // article 1 is kept beside the join file.
    for (const auto& e : fs::directory_iterator(site.user_dir())) {
      std::string f = e.path().filename().string();
      EXPECT_TRUE(f == "join" || f == "join.RNG" || f == "usertp.cfg") << c.name << ": " << f;
    }
    EXPECT_EQ(site.join(), "alt.test 0\r\n") << c.name;
    EXPECT_EQ(marks_at(r.before_key(4), 1), "R ") << c.name << r.before_key(4).dump();
    EXPECT_EQ(marks_at(r.before_key(4), 0), "  ") << c.name;
  }
}

TEST(ArticleListRun, ViewTaggedInDisplayOrder) {
  Site site("al_viewtags", 5);
  // Y tags without viewing; O views 2 then 4 and untags; in TAG mode Y tags
  // line 5 and D views it without touching the tag.
  auto r = site.run("<Enter><Down>Y<Down><Down>YOT<Down>YDQ");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(site.viewed(), "=== 2\n" + tptest::crlf(article(2, "Article 2")) + "=== 4\n" +
                               tptest::crlf(article(4, "Article 4")) + "=== 5\n" +
                               tptest::crlf(article(5, "Article 5")));
  const auto& afterO = r.before_key(8);
  std::vector<std::string> expect = {"  ", "R ", "  ", "R ", "  "};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(marks_at(afterO, i), expect[i]) << i << afterO.dump();
  const auto& afterD = r.before_key(12);
  EXPECT_EQ(marks_at(afterD, 4), "RM") << afterD.dump();
  EXPECT_EQ(afterD.text(0, 70), "Mode: TAG ");
}

// A viewer that cannot be started showed nothing: a box names it and the
// line stays unread, in all four ways of calling it. One that runs and fails
// still counts as shown.
TEST(ArticleListRun, MissingViewer) {
  struct Case {
    const char* name;
    const char* swap;
    std::vector<std::string> keywords;
  };
  const Case cases[] = {{"swapped, whole", "1", {"ALL"}},
                        {"swapped, filtered", "1", {"Subject:"}},
                        {"plain, whole", "0", {"ALL"}},
                        {"plain, filtered", "0", {"Subject:"}}};
  for (const Case& c : cases) {
    Site site("al_noview", 2);
    site.config[1] = "c:\\bin\\nothere -x";
    site.config[3] = c.swap;
    site.setup(0, c.keywords);
    auto r = site.run("<Enter><Enter> Q");
    ASSERT_EQ(r.status, 0) << c.name << r.err << r.last().dump();
    EXPECT_TRUE(r.before_key(3).contains("!!! CAN'T START VIEWER c:\\bin\\nothere !!!"))
        << c.name << r.before_key(3).dump();
    EXPECT_EQ(marks_at(r.before_key(4), 0), "  ") << c.name << r.before_key(4).dump();
    EXPECT_EQ(r.find("OUT OF MEMORY"), nullptr) << c.name;
    EXPECT_EQ(site.join(), "alt.test 0\r\n") << c.name;
    for (const auto& e : fs::directory_iterator(site.user_dir()))
      EXPECT_NE(e.path().extension(), ".$$$") << c.name;
  }

  Site failing("al_viewfails", 2);
  tptest::write_file(failing.host("bin/view"), "#!/bin/sh\nexit 3\n");
  auto r = failing.run("<Enter><Enter>Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(marks_at(r.before_key(3), 0), "R ");
  EXPECT_EQ(failing.join(), "alt.test 1\r\n");
}

}  // namespace

namespace {

TEST(ArticleListRun, LowMemoryKeepsAQuarterOfThePage) {
  // 700 lines need 126000 free bytes; after start-up's buffers 121000 are left.
  Site site("al_lowmem", 0, 700);
  site.config[8] = "1000";
  site.groups[0].highNum = 700;
  for (int n = 1; n <= 700; ++n) site.add_article("alt/test", n, "Subject: s\n\nb\n");
  long freeBytes = 701L * 93 + 51L * 65 + 121000;
  auto r = site.run("<Enter> Q", {{"TIDEPOOL_FREE_MEMORY", std::to_string(freeBytes)}});
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find("!!! OUT OF MEMORY, YOU CAN'T GET ALL NEWS !!!"), nullptr);
  EXPECT_TRUE(r.before_key(3).contains("New:  175")) << r.before_key(3).dump();
}

}  // namespace

namespace {

TEST(ArticleListRun, SubjectFilterNarrowsThePage) {
  Site site("al_filter", 3);
  const char* subjects[] = {"Unix tips", "Mac", "Pdos news"};
  for (int n = 1; n <= 3; ++n)
    site.add_article("alt/test", n, tptest::crlf(article(n, subjects[n - 1])));
  // 1: keywords UNIX and DOS, saved with Ctrl+W; 2: the filter off again.
  auto r = site.run("<Enter>1unix<Tab>dos<Ctrl-W>2Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const tptest::ScreenShot* filtered = r.find("Filter active");
  ASSERT_NE(filtered, nullptr) << r.last().dump();
  EXPECT_TRUE(filtered->contains("New:    2"));
  EXPECT_EQ(subject_at(*filtered, 0), "Unix tips   ");
  EXPECT_EQ(subject_at(*filtered, 1), "Pdos news   ");
  // 2 switches it off again: the whole page.
  const auto& all = r.before_key(13);  // Enter 1 u n i x Tab d o s ^W 2 | Q
  EXPECT_TRUE(all.contains("Pages:  1")) << all.dump();
  EXPECT_TRUE(all.contains("New:    3"));
}

}  // namespace

namespace {

// A news server's article: its own header lines around a subject and sender.
std::string server_article(const std::string& from, const std::string& subject,
                           const std::string& contentType = "") {
  std::string head = "Path: news!not-for-mail\r\nFrom: " + from + "\r\nSubject: " + subject +
                     "\r\nMessage-ID: <x@news>\r\nMIME-Version: 1.0\r\n";
  if (!contentType.empty())
    head += "Content-Type: " + contentType + "\r\n";
  return head + "\r\nbody\r\n";
}

TEST(ArticleListRun, EncodedAndForeignHeadersShowInCp437) {
  Site site("al_charset", 0);
  site.add_article("alt/test", 1,
                   server_article("=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <jm@example.de>",
                                  "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_?=\r\n =?UTF-8?Q?K=C3=B6ln?="));
  site.add_article("alt/test", 2,
                   server_article("jm@example.de (J\xC3\xBCrgen)",
                                  "Gr\xC3\xBC\xC3\x9F"
                                  "e aus K\xC3\xB6ln",
                                  "text/plain; charset=UTF-8"));
  site.add_article("alt/test", 3,
                   server_article("J\xFCrgen <jm@example.de>",
                                  "Gr\xFC\xDF"
                                  "e aus K\xF6ln",
                                  "text/plain; charset=ISO-8859-1"));
  // Sorted by subject, the decoded "Ä" (CP437 142) comes after "Zebra";
  // undecoded, the "=" would come first.
  site.add_article("alt/test", 4, server_article("z@example.org", "=?ISO-8859-15?Q?=C4pfel?="));
  site.add_article("alt/test", 5, server_article("z@example.org", "Zebra"));
  site.groups[0].highNum = 5;
  auto r = site.run("<Enter>E3Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const auto& list = r.before_key(2);
  for (int i = 0; i < 3; ++i) {
    // Sender and subject keep their columns.
    EXPECT_EQ(list.text(2 + i, 4, 12), "<J\u00fcrgen    >") << i << list.dump();
    EXPECT_EQ(list.text(2 + i, 21, 57), "Gr\u00fc\u00dfe aus K\u00f6ln" + std::string(43, ' '))
        << i << list.dump();
  }
  EXPECT_EQ(subject_at(list, 3), "\u00c4pfel       ");
  const auto& sorted = r.before_key(4);
  EXPECT_EQ(subject_at(sorted, 3), "Zebra       ") << sorted.dump();
  EXPECT_EQ(subject_at(sorted, 4), "\u00c4pfel       ");
}

}  // namespace

namespace {

// The join mark of alt.test in a join file of that one line.
int32_t join_mark(const std::string& join) {
  return static_cast<int32_t>(std::stol(join.substr(std::string("alt.test ").size())));
}

std::string ranges_file(const Site& site) {
  std::string path = site.user_dir() + "/join.RNG";
  return fs::exists(path) ? tptest::read_file(path) : "(none)";
}

// The next run starts from the join file as this one left it.
void keep_join(Site& site) {
  std::string join = site.join();
  site.joinText.clear();
  for (char c : join) {
    if (c != '\r')
      site.joinText += c;
  }
}

// The numbers the viewer got, in order.
std::vector<int32_t> viewed_numbers(const Site& site) {
  std::vector<int32_t> out;
  std::string log = site.viewed();
  for (std::size_t at = log.find("=== "); at != std::string::npos; at = log.find("\n=== ", at)) {
    at += log[at] == '\n' ? 5 : 4;
    out.push_back(static_cast<int32_t>(std::stol(log.substr(at))));
  }
  return out;
}

// Sorted by follow/subject, the caller views one article in the middle of
// 100 (and one more, set unread again with U) and leaves with Q: the next
// run lists every other article as new, and the join file holds a mark
// below all of them.
TEST(ArticleListRun, ReadingOneArticleOutOfOrderLeavesTheOthersNew) {
  Site site("al_middle", 100, 100);
  site.setup(1);
  std::string keys = "<Enter>";
  for (int i = 0; i < 10; ++i) keys += "<Down>";
  keys += "DU";
  for (int i = 0; i < 40; ++i) keys += "<Down>";
  keys += "<Enter>Q";
  auto first = site.run(keys);
  ASSERT_EQ(first.status, 0) << first.err << first.last().dump();
  std::vector<int32_t> viewed = viewed_numbers(site);
  ASSERT_EQ(viewed.size(), 2u) << site.viewed();
  const int32_t read = viewed[1];
  int32_t mark = join_mark(site.join());
  for (int n = 1; n <= 100; ++n) {
    if (n != read) {
      EXPECT_LT(mark, n) << "article " << n << " is unseen; join: " << site.join();
    }
  }
  EXPECT_EQ(ranges_file(site), "alt.test " + std::to_string(read) + "\r\n");

  keep_join(site);
  auto next = site.run("<Enter><PgDn><PgDn><PgDn><PgDn>Q");
  ASSERT_EQ(next.status, 0) << next.err << next.last().dump();
  EXPECT_TRUE(next.before_key(2).contains("New:   99")) << next.before_key(2).dump();
  // Every line as the pages of the menu show it: subject and marks.
  std::map<std::string, std::string> marks;
  for (int key = 2; key <= 6; ++key) {
    const auto& s = next.before_key(key);
    for (int i = 0; i < 22; ++i) marks[subject_at(s, i)] = marks_at(s, i);
  }
  ASSERT_EQ(marks.size(), 100u);
  for (int n = 1; n <= 100; ++n) {
    std::string subject = ("Article " + std::to_string(n) + "    ").substr(0, 12);
    EXPECT_EQ(marks[subject], n == read ? "R " : "  ") << subject;
  }
}

// Read from the last article up: the first run reads the upper half, which
// stays beside the join mark; the second reads the rest, and the join mark
// covers the whole page.
TEST(ArticleListRun, ReadingInReverseOrderEndsWithTheWholePageRead) {
  Site site("al_reverse", 10, 20);
  site.setup(3);
  std::string halfFromTheEnd = "<Enter><End>";
  for (int i = 0; i < 5; ++i) halfFromTheEnd += "<Enter><Up>";
  auto first = site.run(halfFromTheEnd + "Q");
  ASSERT_EQ(first.status, 0) << first.err << first.last().dump();
  EXPECT_EQ(site.join(), "alt.test 0\r\n");
  EXPECT_EQ(ranges_file(site), "alt.test 6-10\r\n");

  keep_join(site);
  auto second = site.run(halfFromTheEnd + "<Enter><Up><Enter><Up><Enter><Up><Enter><Up><Enter>Q");
  ASSERT_EQ(second.status, 0) << second.err << second.last().dump();
  const auto& page = second.before_key(2);
  EXPECT_TRUE(page.contains("New:    5")) << page.dump();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(marks_at(page, i), i < 5 ? "  " : "R ") << i;
  EXPECT_EQ(site.join(), "alt.test 10\r\n");
  EXPECT_EQ(ranges_file(site), "(none)");
}

// Two pages of three with the filter on: reading page 2, or both pages,
// never marks read what page 1 left out or left unread.
TEST(ArticleListRun, FilteredPagesMarkOnlyWhatWasRead) {
  struct Case {
    std::string keys;  // after the filter is set on "dos"
    std::string join;
    std::string ranges;
  } cases[] = {
      {"NRQ", "alt.test 0\r\n", "alt.test 7\r\n"},
      {"RNRQ", "alt.test 1\r\n", "alt.test 3,5,7\r\n"},
  };
  for (const Case& c : cases) {
    Site site("al_filterpages", 8, 3);
    for (int n = 1; n <= 8; ++n) {
      std::string subject = (n % 2 ? "Dos " : "Mac ") + std::to_string(n);
      site.add_article("alt/test", n, tptest::crlf(article(n, subject)));
    }
    auto r = site.run("<Enter>1dos<Ctrl-W>" + c.keys);
    ASSERT_EQ(r.status, 0) << c.keys << r.err << r.last().dump();
    const tptest::ScreenShot* second = r.find("Dos 7");
    ASSERT_NE(second, nullptr) << c.keys;
    EXPECT_TRUE(second->contains("Filter active")) << second->dump();
    EXPECT_EQ(site.join(), c.join) << c.keys;
    EXPECT_EQ(ranges_file(site), c.ranges) << c.keys;
  }
}

}  // namespace
