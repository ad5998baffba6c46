// Posting and follow-ups end to end: the reader runs headless on a small site
// with a fake editor and fake RNEWS and RMAIL that record their arguments,
// directory and input; each handed-over file is compared byte for byte apart
// from its Message-ID and Date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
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

std::string news_head(const std::string& subject, const std::string& groups, int lines,
                      const std::string& references = "") {
  return crlf("Path: testnode!guest\nFrom guest\nFrom: guest@testnode (John Smith)\nSubject: " +
              subject + "\nNewsgroups: " + groups + "\nMessage-ID: <ID>\n" +
              (references.empty() ? "" : "References: " + references + "\n") +
              "Date: <DATE>\nOrganization: Test Site\nLines: " + std::to_string(lines) +
              "\nDistribution: " + kDist + "\n\n");
}

// alt.test (articles 1 and 2), comp.misc, de.comp.os.linux joined under its
// alias linux.de, a moderated group, and groups the caller (user group 1,
// level 100) may not post to.
struct Site : IntakeSite {
  explicit Site(const std::string& tag) : IntakeSite(tag) {
    add_group("alt.test", 2);
    add_group("comp.misc", 0);
    add_group("de.comp.os.linux", 0).alias = "linux.de";
    add_group("mod.group", 0).mod = "moderator@example.org";
    add_group("closed.group", 0).group[0] = "3";
    add_group("high.group", 0).post = "200";
    add_article("alt/test", 1,
                crlf("Path: x!y\nFrom: ann@far (Ann)\nNewsgroups: alt.test\nSubject: First\n"
                     "Message-ID: <1@far>\n\nHello all\n"));
    add_article("alt/test", 2,
                crlf("Path: x!y\nFrom: bob@far (Bob)\nNewsgroups: alt.test\n"
                     "Subject: RE: First\nMessage-ID: <2@far>  \nReferences: <1@far>\n"
                     "Followup-To: comp.misc\n\nMe too\n"));
    joinText = "alt.test 0\nlinux.de 0\nmod.group 0\nclosed.group 0\nhigh.group 0\n";
    // The editor adds a line, or does what EDIT_MODE asks.
    write_script(host("bin/edit"), "printf '%s\\n' \"$@\" >> '" + logs + "/edit.args'\npwd >> '" +
                                       logs + "/edit.cwd'\ncp \"$1\" '" + logs +
                                       "/edit.before'\ncase \"$EDIT_MODE\" in\n"
                                       "  fail) exit 3 ;;\n  remove) rm -f \"$1\" ;;\n"
                                       "  link) rm -f \"$1\"; ln -s \"$EDIT_LINK\" \"$1\" ;;\n"
                                       "  *) printf 'My text\\r\\n' >> \"$1\" ;;\nesac\n");
  }

  // Temporary files left in the caller's directory.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(user_dir())) {
      std::string name = e.path().filename().string();
      if (name.rfind("TMP", 0) == 0)
        names.push_back(name);
    }
    return names;
  }
};

// In the group list the entries are sorted: alt.test, CLOSED.GROUP,
// HIGH.GROUP, linux.de, MOD.GROUP; alt.test has news and is highlighted.

TEST(Posting, FromTheGroupListWithTypedGroupAndSignature) {
  Site site("post-grouplist");
  site.groups[0].sig = "my.sig";
  tptest::write_file(site.user_dir() + "/my.sig", "-- \r\nJohn\r\n");
  // The group is typed again, in capitals and with blanks around it.
  auto r = site.run("P<Ctrl-Y>  ALT.TEST <Enter>Hello world<Enter>YQ");
  EXPECT_EQ(r.status, 0) << dump(r);
  ASSERT_NE(r.find("Post to group: "), nullptr);
  EXPECT_EQ(r.find("Post to group: ")->text(11, 1, 12), " alt.test   ");
  EXPECT_EQ(site.handed("RNEWS"),
            news_head("Hello world", "alt.test", 5) + "\r\nMy text\r\n\r\n-- \r\nJohn\r\n");
  EXPECT_EQ(site.log("RNEWS.args0"), "\n");
  // The editor got the body file (one empty line) in the caller's directory.
  EXPECT_EQ(site.log("edit.before"), "\r\n");
  std::string arg = site.log("edit.args");
  EXPECT_EQ(arg.rfind(site.user_dir() + "/TMP", 0), 0u) << arg;
  EXPECT_TRUE(site.leftovers().empty());
  const std::string& id = tptest::read_file(site.logs + "/RNEWS.in0");
  EXPECT_NE(id.find("\r\nMessage-ID: <guest0"), std::string::npos);
  EXPECT_NE(id.find("@testnode>\r\n"), std::string::npos);
}

TEST(Posting, FromAnArticleListAndOnAnAliasEntry) {
  Site site("post-lists");
  // Open alt.test, post from its list, go back (G), post on linux.de.
  auto r =
      site.run("<Enter>P<Enter>From the list<Enter>YG<Down><Down><Down>P<Enter>Alias<Enter>YQ");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_EQ(site.handed("RNEWS", 0),
            news_head("From the list", "alt.test", 3) + "\r\nMy text\r\n\r\n");
  // The field showed the alias; the article names the group.
  const tptest::ScreenShot* dialog = nullptr;
  for (const auto& s : r.screens)
    if (s.text(11, 1, 9) == " linux.de")
      dialog = &s;
  EXPECT_NE(dialog, nullptr);
  EXPECT_EQ(site.handed("RNEWS", 1),
            news_head("Alias", "de.comp.os.linux", 3) + "\r\nMy text\r\n\r\n");
}

TEST(Posting, TypedGroupMissingEndsTheReader) {
  Site site("post-missing");
  auto r = site.run("P<Ctrl-Y>no.such<Enter><Enter> ");
  EXPECT_EQ(r.status, 255) << dump(r);
  EXPECT_NE(r.find("!!! GROUP NOT IN DATABASE !!!"), nullptr) << dump(r);
  EXPECT_EQ(site.log("edit.args"), "<none>");
}

TEST(Posting, RefusalsAndAbandonedDialogs) {
  struct Case {
    const char* name;
    std::string keys;
    const char* message;
  };
  const Case cases[] = {
      {"wrong group", "<Down>P ", "YOU HAVE NOT THE RIGHT GROUP"},
      {"wrong level", "<Down><Down>P ", "YOU HAVE NOT THE RIGHT LEVEL"},
      {"typed group refused", "P<Ctrl-Y>high.group<Enter><Enter> ", "YOU HAVE NOT THE RIGHT LEVEL"},
      {"dialog left with Esc", "P<Esc>", nullptr},
      {"moderated question declined", "<Down><Down><Down><Down>P<Enter><Enter>n<Enter>", nullptr},
      {"moderated question left", "<Down><Down><Down><Down>P<Enter><Enter><Esc>", nullptr},
      {"send question N", "P<Enter>No<Enter>N", nullptr},
  };
  for (const Case& c : cases) {
    Site site(std::string("post-refused"));
    auto r = site.run(c.keys + "Q");
    EXPECT_EQ(r.status, 0) << c.name << "\n" << dump(r);
    if (c.message) {
      EXPECT_NE(r.find(c.message), nullptr) << c.name;
    }
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>") << c.name;
    EXPECT_EQ(site.log("RMAIL.in0"), "<none>") << c.name;
    EXPECT_TRUE(site.leftovers().empty()) << c.name;
  }
}

TEST(Posting, ModeratedGroupIsMailedToItsModerator) {
  Site site("post-moderated");
  // Another letter asks again; y (upper-cased) agrees.
  auto r = site.run("<Down><Down><Down><Down>P<Enter>For the mod<Enter>x<Enter>y<Enter>YQ");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("posted here must be approved by the moderator. Mail (Y/N)"), nullptr);
  EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
  EXPECT_EQ(site.log("RMAIL.args0"), "-uguest\nmoderator@example.org\n");
  EXPECT_EQ(site.handed("RMAIL"),
            crlf("From guest\nTo: moderator@example.org\nFrom: guest@testnode (John Smith)\n"
                 "Subject: For the mod\nComments: No comment..\nMessage-ID: <ID>\n"
                 "Date: <DATE>\nOrganization: Test Site\n\n\nMy text\n\n"));
  EXPECT_TRUE(site.leftovers().empty());
}

TEST(Posting, EditorFailingOrRemovingTheBody) {
  for (const char* mode : {"fail", "remove"}) {
    Site site(std::string("post-editor-") + mode);
    auto r = site.run("P<Enter>Text<Enter>YQ", {{"EDIT_MODE", mode}});
    EXPECT_EQ(r.status, 0) << mode << dump(r);
    std::string body = std::string(mode) == "fail" ? "\r\n\r\n" : "\r\n";
    EXPECT_EQ(site.handed("RNEWS"), news_head("Text", "alt.test", body.size() / 2) + body) << mode;
    EXPECT_TRUE(site.leftovers().empty());
  }
}

// The editor leaves a link to a file of the BBS (the group table ends in a
// Ctrl-Z) in place of the body: that file is neither shortened nor added to,
// and nothing is posted.
TEST(Posting, EditorLeavingALinkWritesNothingThroughIt) {
  struct Case {
    const char* name;
    const char* keys;
  } const cases[] = {
      {"post", "P<Enter>Text<Enter> Q"},
      {"follow-up", "<Enter>FN GQ"},
      {"mail", "<Enter>SY<Enter><Enter> GQ"},
      {"binary", "B<Enter>PROG.ZIP<Enter> Q"},
  };
  for (const Case& c : cases) {
    Site site(std::string("post-editor-link"));
    site.write();
    tptest::write_file(site.user_dir() + "/PROG.ZIP", "binary");
    std::string table = site.host("waffle/bin/DIRSCAN.DBF");
    std::string before = tptest::read_file(table);
    ASSERT_EQ(before.back(), '\x1a');
    auto r = site.run(c.keys, {{"EDIT_MODE", "link"}, {"EDIT_LINK", table}});
    EXPECT_EQ(r.status, 0) << c.name << dump(r);
    EXPECT_NE(site.log("edit.args"), "<none>") << c.name;
    EXPECT_EQ(tptest::read_file(table), before) << c.name;
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>") << c.name;
    EXPECT_EQ(site.log("RMAIL.in0"), "<none>") << c.name;
    EXPECT_NE(r.find("!!! THE EDITED TEXT IS NOT A FILE OF ITS OWN !!!"), nullptr)
        << c.name << dump(r);
    EXPECT_TRUE(site.leftovers().empty()) << c.name;
  }
}

TEST(Posting, IntakeThatCannotStartIsNamedAndTheTextKept) {
  struct Case {
    const char* program;
    const char* keys;
  } const cases[] = {
      {"RNEWS", "P<Enter>Text<Enter>Y Q"},
      {"RMAIL", "<Down><Down><Down><Down>P<Enter>For the mod<Enter>y<Enter>Y Q"},
  };
  for (const Case& c : cases) {
    Site site(std::string("post-nostart-") + c.program);
    // Its interpreter is missing: the program cannot be started at all.
    tptest::write_file(site.root + "/fakebin/" + c.program, "#!/nonexistent/sh\n");
    auto r = site.run(c.keys);
    EXPECT_EQ(r.status, 0) << c.program << dump(r);
    EXPECT_NE(r.find(std::string("!!! CAN'T START ") + c.program + " !!!"), nullptr)
        << c.program << dump(r);
    std::vector<std::string> left = site.leftovers();
    ASSERT_EQ(left.size(), 1u) << c.program;
    EXPECT_EQ(tptest::read_file(site.user_dir() + "/" + left[0]), "\r\nMy text\r\n\r\n")
        << c.program;
  }
}

TEST(Posting, SignatureMissingOrADirectory) {
  for (bool directory : {false, true}) {
    Site site("post-sig");
    site.groups[0].sig = "my.sig";
    if (directory)
      fs::create_directories(site.user_dir() + "/my.sig");
    auto r = site.run("P<Enter>S<Enter>YQ");
    EXPECT_EQ(r.status, 0) << dump(r);
    EXPECT_EQ(site.handed("RNEWS"), news_head("S", "alt.test", 3) + "\r\nMy text\r\n\r\n");
    EXPECT_EQ(r.find("ERROR"), nullptr) << dump(r);
  }
}

TEST(FollowUp, ToFollowupToGroupWithoutQuote) {
  Site site("follow-known");
  std::string before = tptest::read_file(site.host("news/alt/test/2"));
  chmod(site.host("news/alt/test/2").c_str(), 0444);
  // Article 2 is the second line; N to the include question.
  auto r = site.run("<Enter><Down>FNYQ");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_EQ(site.log("edit.before"), "\r\n");
  EXPECT_EQ(site.handed("RNEWS"),
            news_head("RE: First", "comp.misc", 3, "<1@far> <2@far>") + "\r\nMy text\r\n\r\n");
  EXPECT_EQ(tptest::read_file(site.host("news/alt/test/2")), before);
  EXPECT_TRUE(site.leftovers().empty());
}

TEST(FollowUp, ToTheCurrentGroupWithQuote) {
  // None of these Followup-To texts is a group of the table.
  for (const char* followupTo : {"poster", "comp.misc,alt.test", "no.such.group"}) {
    Site site("follow-current");
    site.add_article(
        "alt/test", 1,
        crlf("From: ann@far (Ann)\nSubject: First\nFollowup-To: " + std::string(followupTo) +
             "\nMessage-ID: <1@far>\n\nHello all\nsecond\n"));
    auto r = site.run("<Enter>FYYQ");
    EXPECT_EQ(r.status, 0) << dump(r);
    std::string quote = crlf("ann@far (Ann) writes:\n>\n> Hello all\n> second\n\n");
    EXPECT_EQ(site.log("edit.before"), quote) << followupTo;
    EXPECT_EQ(site.handed("RNEWS"),
              news_head("Re: First", "alt.test", 7, "<1@far>") + quote + "My text\r\n\r\n")
        << followupTo;
  }
}

TEST(FollowUp, WithoutIdsHasNoReferencesAndModeratedTargetIsMailed) {
  Site site("follow-moderated");
  site.add_article("alt/test", 1, crlf("From: ann@far (Ann)\nSubject:x\n\nHello\n"));
  site.add_article("alt/test", 2,
                   crlf("From: bob@far\nFollowup-To: mod.group\nMessage-ID: <2@far>\n\nHi\n"));
  auto r = site.run("<Enter>FNY<Down>Fy<Enter>NYQ");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_EQ(site.handed("RNEWS"), news_head("Re:x", "alt.test", 3) + "\r\nMy text\r\n\r\n");
  EXPECT_EQ(site.handed("RMAIL"),
            crlf("From guest\nTo: moderator@example.org\nFrom: guest@testnode (John Smith)\n"
                 "Subject: Re: ... no subject ...\nComments: No comment..\nMessage-ID: <ID>\n"
                 "Date: <DATE>\nOrganization: Test Site\n\n\nMy text\n\n"));
}

TEST(FollowUp, RnewsCommandOverTheLimitKeepsTheText) {
  Site site("follow-long");
  // userDir of 105 characters: the body path (114) still fits the editor
  // command "/cedit %s >NUL:" (127), not "/cRNEWS <%s >NUL:" (129).
  std::string dir(96, 'd');
  fs::create_directories(site.host(dir + "/guest"));
  tptest::write_file(site.host(dir + "/guest/join"), crlf(site.joinText));
  site.staticText = "node: testnode\norgan: Test Site\ntimezone: MEZ\nuser: c:\\" + dir + "\n";
  site.config[2] = "edit";
  fs::copy_file(site.host("bin/edit"), site.root + "/fakebin/edit");
  auto r = site.run("<Enter>FNY Q");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("!!! RNEWS CMD-LINE TO LONG !!!"), nullptr) << dump(r);
  EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
  EXPECT_EQ(tptest::read_file(site.host(dir + "/guest/TMP1.$$$")), "\r\nMy text\r\n\r\n");
  // The prepared article stays beside it.
  std::string article = tptest::read_file(site.host(dir + "/guest/TMP2.$$$"));
  EXPECT_EQ(unstamped(article),
            news_head("Re: First", "alt.test", 3, "<1@far>") + "\r\nMy text\r\n\r\n");
}

}  // namespace
