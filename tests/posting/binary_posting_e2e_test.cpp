// Binary posting end to end: the reader runs headless with a fake editor, a
// fake uuencoder that writes the part files it is asked for, and fake RNEWS
// and RMAIL that record what each run got.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "posting/intake_site.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

using namespace postingtest;
using tptest::crlf;
using tptest::write_script;

// The value of a header line.
std::string header(const std::string& text, const std::string& name) {
  std::size_t at = text.find("\r\n" + name + ": ");
  if (at == std::string::npos)
    return "<none>";
  at += 4 + name.size();
  return text.substr(at, text.find("\r\n", at) - at);
}

std::string news_head(const std::string& subject, int lines) {
  return crlf("Path: testnode!guest\nFrom guest\nFrom: guest@testnode (John Smith)\nSubject: " +
              subject +
              "\nNewsgroups: alt.test\nMessage-ID: <ID>\nDate: <DATE>\n"
              "Organization: Test Site\nLines: " +
              std::to_string(lines) + "\n") +
         "Distribution: " + kDist + "\r\n\r\n";
}

// The comment the fake editor leaves: the reader's empty line, its own line,
// the empty line the reader adds afterwards.
const std::string kComment = "\r\nMy text\r\n\r\n";

// alt.test (one article) and a moderated group; PROG.ZIP in the caller's
// directory. UU_PARTS tells the fake uuencoder how many parts to write (1:
// a single $$$.UUE, 0: none).
struct Site : IntakeSite {
  explicit Site(const std::string& tag) : IntakeSite(tag) {
    add_group("alt.test", 1);
    add_group("mod.group", 0).mod = "moderator@example.org";
    add_article("alt/test", 1, crlf("From: ann@far\nSubject: First\n\nHello\n"));
    joinText = "alt.test 0\nmod.group 0\n";
    tptest::write_file(user_dir() + "/PROG.ZIP", "binary");
    write_script(host("bin/edit"), "printf 'My text\\r\\n' >> \"$1\"\n");
    write_script(host("bin/uuencode"),
                 "printf '%s\\n' \"$@\" > '" + logs +
                     "/uuencode.args'\n"
                     "case \"$UU_PARTS\" in\n"
                     "  0) ;;\n"
                     "  1) printf 'section 1\\r\\n' > \"$4.UUE\" ;;\n"
                     "  *) k=1; while [ $k -le \"$UU_PARTS\" ]; do\n"
                     "       printf 'section %d\\r\\n' $k > \"$4$k.UUE\"; k=$((k+1)); done ;;\n"
                     "esac\n");
  }

  // Everything left in the caller's directory but join and PROG.ZIP.
  std::set<std::string> leftovers() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(user_dir())) {
      std::string name = e.path().filename().string();
      if (name != "join" && name != "PROG.ZIP" && !e.is_directory())
        names.insert(name);
    }
    return names;
  }
  tptest::RunResult post(const std::string& keys, int parts) {
    return run(keys, {{"UU_PARTS", std::to_string(parts)}});
  }
};

TEST(BinaryPosting, ThreePartsEachWithItsOwnHeaderAndSignature) {
  Site site("bin-three");
  site.groups[0].sig = "my.sig";
  tptest::write_file(site.user_dir() + "/my.sig", "-- \r\nJohn\r\n\x1a");
  auto r = site.post("B<Enter>PROG.ZIP<Enter>YQ", 3);
  ASSERT_EQ(r.status, 0) << dump(r);
  std::string home = site.user_dir();
  EXPECT_EQ(site.log("uuencode.args"), "-h\n4\n" + home + "/PROG.ZIP\n" + home + "/$$$\n");
  const std::string sig = "\r\n-- \r\nJohn\r\n";
  // Lines counts each part's own body: comment, data, empty line, signature.
  EXPECT_EQ(site.handed("RNEWS", 0),
            news_head("- PROG.ZIP (001/003) automated post", 7) + kComment + "section 1\r\n" + sig);
  EXPECT_EQ(site.handed("RNEWS", 1),
            news_head("- PROG.ZIP (002/003) automated post", 4) + "section 2\r\n" + sig);
  EXPECT_EQ(site.handed("RNEWS", 2),
            news_head("- PROG.ZIP (003/003) automated post", 4) + "section 3\r\n" + sig);
  EXPECT_EQ(site.log("RNEWS.in3"), "<none>");
  std::set<std::string> ids;
  for (int n = 0; n < 3; ++n)
    ids.insert(header(site.log("RNEWS.in" + std::to_string(n)), "Message-ID"));
  EXPECT_EQ(ids.size(), 3u) << "every part has its own Message-ID";
  EXPECT_TRUE(site.leftovers() == std::set<std::string>{"my.sig"});
}

TEST(BinaryPosting, OnePartAndNoStrangersParts) {
  Site site("bin-stale");
  // Parts an earlier posting left behind are not sent with this binary.
  tptest::write_file(site.user_dir() + "/$$$2.UUE", "a stranger's part 2\r\n");
  tptest::write_file(site.user_dir() + "/$$$3.UUE", "a stranger's part 3\r\n");
  // A name of the caller's that only looks like a part stays.
  tptest::write_file(site.user_dir() + "/$$$NOTES.UUE", "the caller's notes");
  auto r = site.post("<Enter>B<Enter>PROG.ZIP<Enter>YQ", 1);  // from the article list
  ASSERT_EQ(r.status, 0) << dump(r);
  EXPECT_EQ(site.handed("RNEWS", 0),
            news_head("- PROG.ZIP (001/001) automated post", 5) + kComment + "section 1\r\n\r\n");
  EXPECT_EQ(site.log("RNEWS.in1"), "<none>");
  EXPECT_TRUE(site.leftovers() == std::set<std::string>{"$$$NOTES.UUE"});
  EXPECT_EQ(site.kept("$$$NOTES.UUE"), "the caller's notes");
}

// An encoder that made no part (none installed, a full disk) leaves
// nothing to post: no article carrying only the comment, which is kept.
TEST(BinaryPosting, NoPartsFromTheEncoderSendNothing) {
  Site site("bin-none");
  auto r = site.post("B<Enter>PROG.ZIP<Enter>Y Q", 0);
  ASSERT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("!!! THE ENCODER MADE NO COMPLETE PARTS, NOTHING WAS SENT !!!"), nullptr)
      << dump(r);
  EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
  EXPECT_EQ(site.kept("DRAFT.001"), kComment);
  EXPECT_TRUE(site.leftovers() == std::set<std::string>{"DRAFT.001"});
}

TEST(BinaryPosting, ALeftExtraHeaderQuestionSkipsOnlyThatPart) {
  Site site("bin-ask");
  site.groups[0].ask[0] = "Keywords";
  auto r = site.post("B<Enter>PROG.ZIP<Enter>Ypics<Enter><Esc><Enter>Q", 3);
  ASSERT_EQ(r.status, 0) << dump(r);
  const tptest::ScreenShot* asked = r.find("RNEWS part 1/3");
  ASSERT_NE(asked, nullptr) << dump(r);
  EXPECT_TRUE(asked->contains("Keywords: ")) << asked->dump();
  EXPECT_NE(site.handed("RNEWS", 0).find("\r\nKeywords: pics\r\n"), std::string::npos);
  EXPECT_EQ(header(site.log("RNEWS.in1"), "Subject"), "- PROG.ZIP (003/003) automated post");
  EXPECT_EQ(site.log("RNEWS.in2"), "<none>");
  EXPECT_TRUE(site.leftovers().empty());
}

TEST(BinaryPosting, RefusedFilesAndAnswersSendNothing) {
  struct Case {
    const char* what;
    std::string keys;
    bool notFound;
  } cases[] = {
      {"send question N", "B<Enter>PROG.ZIP<Enter>N", false},
      {"dialog left with Esc", "B<Esc>", false},
      {"no such file", "B<Enter>NOPE.ZIP<Enter> ", true},
      {"no name at all", "B<Enter><Enter> ", true},
      {"a path up", "B<Enter>..\\join<Enter> ", true},
      {"a slash", "B<Enter>../guest/join<Enter> ", true},
      {"a drive", "B<Enter>c:PROG.ZIP<Enter> ", true},
      {"a directory", "B<Enter>OUT<Enter> ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("bin-refused");
    fs::create_directories(site.user_dir() + "/OUT");
    auto r = site.post(c.keys + "Q", 2);
    ASSERT_EQ(r.status, 0) << dump(r);
    EXPECT_EQ(r.find("!!! FILE NOT FOUND !!!") != nullptr, c.notFound);
    EXPECT_EQ(site.log("uuencode.args"), "<none>");
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
    EXPECT_TRUE(site.leftovers().empty());
  }
}

// A name that would be more than one word of the encoder's command line (a
// redirection among them) is refused, even for a file that is there.
TEST(BinaryPosting, NamesThatWouldSplitTheCommandLineAreRefused) {
  for (std::string name : {" >1", "a >b", "a<b", "a|b", ">x"}) {
    SCOPED_TRACE(name);
    Site site("bin-words");
    tptest::write_file(site.user_dir() + "/" + name, "caller's file");
    std::string typed;
    for (char c : name) typed += c == '<' ? std::string("<<") : std::string(1, c);
    auto r = site.post("B<Enter>" + typed + "<Enter> Q", 2);
    ASSERT_EQ(r.status, 0) << dump(r);
    EXPECT_NE(r.find("!!! A FILENAME WITH BLANKS, < > OR | CAN'T BE USED !!!"), nullptr) << dump(r);
    EXPECT_EQ(site.log("uuencode.args"), "<none>");
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
    EXPECT_EQ(tptest::read_file(site.user_dir() + "/" + name), "caller's file");
    EXPECT_TRUE(site.leftovers() == std::set<std::string>{name});
  }
}

TEST(BinaryPosting, ModeratedGroupGetsEachPartByMailWithCopies) {
  Site site("bin-moderated");
  fs::create_directories(site.user_dir() + "/OUT");
  // The moderated question is agreed to once; the parts go without asking.
  auto r = site.post("<Down>B<Enter>PROG.ZIP<Enter>y<Enter>YQ", 2);
  ASSERT_EQ(r.status, 0) << dump(r);
  for (int n = 0; n < 2; ++n) {
    std::string mail = tptest::read_file(site.logs + "/RMAIL.in" + std::to_string(n));
    EXPECT_EQ(header(mail, "Subject"),
              "- PROG.ZIP (00" + std::to_string(n + 1) + "/002) automated mail");
    EXPECT_EQ(mail.rfind("From guest\r\nTo: moderator@example.org\r\n", 0), 0u) << mail;
    EXPECT_EQ(site.log("RMAIL.args" + std::to_string(n)), "-uguest\nmoderator@example.org\n");
  }
  EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
  std::set<std::string> copies;
  for (const auto& e : fs::directory_iterator(site.user_dir() + "/OUT"))
    copies.insert(e.path().filename().string());
  EXPECT_EQ(copies.size(), 2u);
  EXPECT_TRUE(site.leftovers().empty());
}

// A part that does not go out stops the posting: it and every later part
// are kept as unsent texts with their headers, in order, and the next
// binary posting leaves them alone.
TEST(BinaryPosting, APartNotHandedOverKeepsItAndTheRest) {
  struct Case {
    const char* what;
    std::string keys;
    std::map<std::string, std::string> env;
    bool cannotStart;
    const char* program;
  } cases[] = {
      {"RNEWS refuses the second part",
       "B<Enter>PROG.ZIP<Enter>Y  Q",
       {{"INTAKE_FAIL_FROM", "1"}},
       false,
       "RNEWS"},
      {"RNEWS cannot start", "B<Enter>PROG.ZIP<Enter>Y  Q", {}, true, "RNEWS"},
      {"RMAIL cannot start", "<Down>B<Enter>PROG.ZIP<Enter>y<Enter>Y  Q", {}, true, "RMAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("bin-notsent");
    if (c.cannotStart)
      tptest::write_file(site.root + "/fakebin/" + c.program, "#!/nonexistent/sh\n");
    auto env = c.env;
    env["UU_PARTS"] = "3";
    auto r = site.run(c.keys, env);
    ASSERT_EQ(r.status, 0) << dump(r);
    int sent = c.cannotStart ? 0 : 1;
    EXPECT_NE(r.find("!!! PARTS " + std::to_string(sent + 1) + " TO 3 OF 3 WERE NOT SENT !!!"),
              nullptr)
        << dump(r);
    std::set<std::string> want;
    for (int k = sent + 1; k <= 3; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "UNSENT.%03d", k - sent);
      want.insert(name);
      std::string text = site.kept(name);
      EXPECT_NE(text.find("(00" + std::to_string(k) + "/003) automated"), std::string::npos)
          << name << text;
      EXPECT_NE(text.find("section " + std::to_string(k) + "\r\n"), std::string::npos) << text;
      EXPECT_NE(text.find(c.program[1] == 'N' ? "\r\nNewsgroups: alt.test\r\n"
                                              : "\r\nTo: moderator@example.org\r\n"),
                std::string::npos)
          << text;
    }
    if (!c.cannotStart) {
      EXPECT_EQ(site.kept("UNSENT.001"), site.log("RNEWS.in1"));
    }
    EXPECT_TRUE(site.leftovers() == want) << site.leftovers().size();
  }
}

TEST(BinaryPosting, AModeratorAddressTooLongStopsAtTheFirstPart) {
  Site site("bin-toolong");
  site.groups[1].mod = std::string(100, 'm') + "@example.org";
  auto r = site.post("<Down>B<Enter>PROG.ZIP<Enter>y<Enter>Y  Q", 2);
  ASSERT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("!!! DEST. ADR. TO LONG CAN'T MAIL !!!"), nullptr) << dump(r);
  EXPECT_EQ(site.log("RMAIL.in0"), "<none>");
  // Both parts are kept with their mail headers, as the box says.
  EXPECT_NE(r.find("!!! PARTS 1 TO 2 OF 2 WERE NOT SENT !!!"), nullptr) << dump(r);
  EXPECT_NE(site.kept("UNSENT.001").find("section 1\r\n"), std::string::npos);
  EXPECT_NE(site.kept("UNSENT.002").find("section 2\r\n"), std::string::npos);
  EXPECT_TRUE(site.leftovers() == (std::set<std::string>{"UNSENT.001", "UNSENT.002"}));
}

}  // namespace
