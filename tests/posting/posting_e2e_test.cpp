// Posting and follow-ups end to end: the reader runs headless on a small site
// with a fake editor and fake RNEWS and RMAIL that record their arguments,
// directory and input; each handed-over file is compared byte for byte apart
// from its Message-ID and Date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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
    write_script(host("bin/edit"),
                 "printf '%s\\n' \"$@\" >> '" + logs + "/edit.args'\npwd >> '" + logs +
                     "/edit.cwd'\ncp \"$1\" '" + logs +
                     "/edit.before'\ncase \"$EDIT_MODE\" in\n"
                     "  fail) exit 3 ;;\n  remove) rm -f \"$1\" ;;\n"
                     "  link) rm -f \"$1\"; ln -s \"$EDIT_LINK\" \"$1\" ;;\n"
                     "  sublink) n=${1##*TMP}; n=${n%%.*}; "
                     "s=\"${1%TMP*}TMP$((n+1)).\\$\\$\\$\"; rm -f \"$s\"; "
                     "ln -s \"$EDIT_LINK\" \"$s\"; printf 'My text\\r\\n' >> \"$1\" ;;\n"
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

// A group typed wrong (or with old text behind the cursor) is a slip, not
// an end: the box, then back to the list, the open group's marks kept.
TEST(Posting, TypedGroupMissingGoesBackToTheList) {
  for (std::string typed : {"no.such", "alt.test,comp.misc"}) {
    SCOPED_TRACE(typed);
    Site site("post-missing");
    write_script(site.host("bin/view"), "exit 0\n");
    // Open alt.test, view article 1 (R), post to a group that is not there.
    auto r = site.run("<Enter><Enter>P<Ctrl-Y>" + typed + "<Enter><Enter> Q");
    EXPECT_EQ(r.status, 0) << dump(r);
    EXPECT_NE(r.find("!!! GROUP NOT IN DATABASE !!!"), nullptr) << dump(r);
    EXPECT_EQ(site.log("edit.args"), "<none>");
    EXPECT_NE(site.join().find("alt.test 1\r\n"), std::string::npos) << site.join();
  }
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
// Whatever the editor leaves in the submission's place, a link to a file of
// the BBS among it, is not written through: nothing goes out, the caller's
// text is kept.
TEST(Posting, ALinkInTheSubmissionsPlaceWritesNothingThroughIt) {
  for (const char* keys : {"P<Enter>Text<Enter> Q", "<Enter>SY<Enter><Enter> GQ"}) {
    SCOPED_TRACE(keys);
    Site site("post-submission-link");
    site.write();
    std::string table = site.host("waffle/bin/DIRSCAN.DBF");
    std::string before = tptest::read_file(table);
    auto r = site.run(keys, {{"EDIT_MODE", "sublink"}, {"EDIT_LINK", table}});
    EXPECT_EQ(r.status, 0) << dump(r);
    EXPECT_EQ(tptest::read_file(table), before);
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
    EXPECT_EQ(site.log("RMAIL.in0"), "<none>");
    EXPECT_NE(site.kept("DRAFT.001").find("My text\r\n"), std::string::npos) << dump(r);
    EXPECT_TRUE(site.leftovers().empty());
  }
}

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

// An article that did not go out is kept once, as the next UNSENT.nnn,
// holding what RNEWS was handed; a box says what happened with the
// program's own words. An intake that kept it itself (status 75) leaves the
// reader nothing to keep; a mail that did not go gets no copy in OUT.
TEST(Posting, AHandOverThatFailsKeepsTheTextOnceAndSaysSo) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    bool cannotStart;
    std::vector<std::string> box;  // lines the box shows
    bool readerKeeps;
  } const cases[] = {
      {"refused",
       {{"INTAKE_FAIL_FROM", "0"}, {"INTAKE_SAY", "437 Unwanted distribution"}},
       false,
       {"!!! RNEWS ENDED WITH STATUS 1: NOT SENT !!!",
        "YOUR TEXT IS KEPT AS UNSENT.001, THE SYSOP CAN SEND IT AGAIN",
        "RNEWS SAID:", "437 Unwanted distribution"},
       true},
      {"killed",
       {{"INTAKE_FAIL_FROM", "0"}, {"INTAKE_SIGNAL", "KILL"}},
       false,
       {"!!! RNEWS WAS STOPPED (SIGNAL 9): NOT SENT !!!", "YOUR TEXT IS KEPT AS UNSENT.001"},
       true},
      {"control bytes in its words",
       {{"INTAKE_FAIL_FROM", "0"}, {"INTAKE_SAY", "\\033[2Jbad\\007 news"}},
       false,
       {"?[2Jbad? news"},
       true},
      {"kept by the intake",
       {{"INTAKE_FAIL_FROM", "0"}, {"INTAKE_STATUS", "75"}, {"INTAKE_SAY", "kept as UNSENT.004"}},
       false,
       {"!!! RNEWS DID NOT SEND IT AND KEPT IT FOR THE SYSOP !!!", "kept as UNSENT.004"},
       false},
      {"cannot start",
       {},
       true,
       {"!!! CAN'T START RNEWS !!!", "YOUR TEXT IS KEPT AS UNSENT.001"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("post-failed");
    if (c.cannotStart)
      tptest::write_file(site.root + "/fakebin/RNEWS", "#!/nonexistent/sh\n");
    auto r = site.run("P<Enter>Text<Enter>Y Q", c.env);
    EXPECT_EQ(r.status, 0) << dump(r);
    const tptest::ScreenShot* box = r.find(c.box[0]);
    ASSERT_NE(box, nullptr) << dump(r);
    for (const auto& line : c.box) EXPECT_TRUE(box->contains(line)) << line << box->dump();
    std::string article = news_head("Text", "alt.test", 3) + "\r\nMy text\r\n\r\n";
    if (c.readerKeeps) {
      EXPECT_EQ(unstamped(site.kept("UNSENT.001")), article);
      if (!c.cannotStart) {
        EXPECT_EQ(site.kept("UNSENT.001"), site.log("RNEWS.in0"));
      }
    } else {
      EXPECT_EQ(site.kept("UNSENT.001"), "<none>");
    }
    EXPECT_EQ(site.kept("DRAFT.001"), "<none>");
    EXPECT_EQ(site.temp_files(), 0);
  }
  // Mail to the moderator the same way, and no copy in OUT for it.
  Site site("post-failed-mail");
  fs::create_directories(site.user_dir() + "/OUT");
  auto r = site.run("<Down><Down><Down><Down>P<Enter>For the mod<Enter>y<Enter>Y Q",
                    {{"INTAKE_FAIL_FROM", "0"}, {"INTAKE_SAY", "no such user"}});
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("!!! RMAIL ENDED WITH STATUS 1: NOT SENT !!!"), nullptr) << dump(r);
  EXPECT_NE(site.kept("UNSENT.001").find("\r\nTo: moderator@example.org\r\n"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(site.user_dir() + "/OUT"));
  EXPECT_EQ(site.temp_files(), 0);
}

// A hang-up while RNEWS runs reaches the caller's process group: RNEWS, in
// a group of its own, finishes its work; then the door ends as a hang-up
// does, marks saved, nothing kept twice.
TEST(Posting, AHangUpWhileTheIntakeRunsLetsItFinish) {
  Site site("post-hangup");
  write_script(site.host("bin/view"), "exit 0\n");
  auto r = site.run("<Enter><Enter>P<Enter>Text<Enter>YQ", {{"INTAKE_HANGUP", "1"}});
  EXPECT_EQ(r.status, 128 + 1) << dump(r);
  EXPECT_EQ(site.log("RNEWS.done0"), "") << "RNEWS was stopped half-way";
  EXPECT_EQ(site.handed("RNEWS"), news_head("Text", "alt.test", 3) + "\r\nMy text\r\n\r\n");
  EXPECT_EQ(site.kept("UNSENT.001"), "<none>");
  EXPECT_EQ(site.temp_files(), 0);
  EXPECT_NE(site.join().find("alt.test 1\r\n"), std::string::npos) << site.join();
}

// A dropped call while the caller writes keeps the newest text: the
// editor's emergency save as a draft, or the built article as unsent.
TEST(Posting, AHangUpWhileWritingKeepsTheNewestText) {
  struct Case {
    const char* what;
    const char* editor;
    const char* kept;
    std::string text;
  } const cases[] = {
      {"in the editor, which saved its buffer",
       "printf 'half a text\\r\\n' > \"$1.save\"; kill -HUP $PPID\n", "DRAFT.001",
       "half a text\r\n"},
      {"at the send question", "printf 'My text\\r\\n' >> \"$1\"; kill -HUP $PPID\n", "UNSENT.001",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("post-hangup-writing");
    write_script(site.host("bin/edit"), c.editor);
    auto r = site.run("P<Enter>Text<Enter>YQ");
    EXPECT_EQ(r.status, 128 + 1) << dump(r);
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
    std::string want =
        c.text.empty() ? news_head("Text", "alt.test", 3) + "\r\nMy text\r\n\r\n" : c.text;
    EXPECT_EQ(unstamped(site.kept(c.kept)), want);
    EXPECT_EQ(site.temp_files(), 0);
  }
}

// A header that cannot be written sends nothing and keeps what the caller
// wrote as a draft. The editor makes the submission's file a FIFO, which no
// write can open.
TEST(Posting, AHeaderThatCannotBeWrittenKeepsTheTextAsADraft) {
  Site site("post-header-failed");
  write_script(site.host("bin/edit"),
               "printf 'My text\\r\\n' >> \"$1\"\n"
               "for f in \"$(dirname \"$1\")\"/TMP*; do\n"
               "  [ \"$f\" = \"$1\" ] || { rm -f \"$f\"; mkfifo \"$f\"; }\n"
               "done\n");
  auto r = site.run("P<Enter>Text<Enter> Q");
  EXPECT_EQ(r.status, 0) << dump(r);
  EXPECT_NE(r.find("!!! CAN'T WRITE NEWSHEADER !!!"), nullptr) << dump(r);
  EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
  EXPECT_EQ(site.kept("DRAFT.001"), "\r\nMy text\r\n\r\n");
  EXPECT_EQ(site.kept("UNSENT.001"), "<none>");
  EXPECT_EQ(site.temp_files(), 0);
}

// The caller hears of kept texts when the group list first shows.
TEST(Posting, KeptTextsAreNamedAtTheStart) {
  Site site("post-kept");
  site.write();
  for (const char* name : {"UNSENT.001", "UNSENT.002", "DRAFT.001"})
    tptest::write_file(site.user_dir() + "/" + name, "text");
  tptest::write_file(site.user_dir() + "/UNSENT.TXT", "the caller's own file");
  auto r = site.run(" Q");
  EXPECT_EQ(r.status, 0) << dump(r);
  const tptest::ScreenShot* box = r.find("!!! 3 TEXTS OF YOURS WERE NOT SENT !!!");
  ASSERT_NE(box, nullptr) << dump(r);
  EXPECT_TRUE(box->contains("DRAFT.001 UNSENT.001 UNSENT.002")) << box->dump();
  EXPECT_TRUE(box->contains("THE SYSOP CAN SEND THEM AGAIN")) << box->dump();
  // Without any, no box.
  Site quiet("post-kept-none");
  auto none = quiet.run("Q");
  EXPECT_EQ(none.find("WERE NOT SENT"), nullptr);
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

// The rights of the group the answer goes to hold as they do for a new
// article: the refusal, no editor, no RNEWS, no temporary file.
TEST(FollowUp, RefusedByTheTargetGroupsRights) {
  struct Case {
    const char* what;
    const char* followupTo;  // nullptr: none, the current group is the target
    const char* message;
  } const cases[] = {
      {"Followup-To a group of other user groups", "closed.group", "YOU HAVE NOT THE RIGHT GROUP"},
      {"Followup-To a group of a higher level", "high.group", "YOU HAVE NOT THE RIGHT LEVEL"},
      {"the current group, of a higher level", nullptr, "YOU HAVE NOT THE RIGHT LEVEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("follow-refused");
    std::string header = "From: ann@far (Ann)\nSubject: First\nMessage-ID: <1@far>\n";
    if (c.followupTo)
      header += std::string("Followup-To: ") + c.followupTo + "\n";
    else
      site.groups[0].post = "200";
    site.add_article("alt/test", 1, crlf(header + "\nHello all\n"));
    auto r = site.run("<Enter>F Q");
    EXPECT_EQ(r.status, 0) << dump(r);
    EXPECT_NE(r.find(c.message), nullptr) << dump(r);
    EXPECT_EQ(r.find("Include orginal post"), nullptr) << dump(r);
    EXPECT_EQ(site.log("edit.args"), "<none>");
    EXPECT_EQ(site.log("RNEWS.in0"), "<none>");
    EXPECT_EQ(site.log("RMAIL.in0"), "<none>");
    EXPECT_EQ(site.temp_files(), 0);
    EXPECT_EQ(site.kept("UNSENT.001"), "<none>");
    EXPECT_EQ(site.kept("DRAFT.001"), "<none>");
  }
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
  // The prepared article is kept, the one copy of the caller's text.
  std::string article = tptest::read_file(site.host(dir + "/guest/UNSENT.001"));
  EXPECT_EQ(unstamped(article),
            news_head("Re: First", "alt.test", 3, "<1@far>") + "\r\nMy text\r\n\r\n");
  EXPECT_FALSE(fs::exists(site.host(dir + "/guest/TMP1.$$$")));
  EXPECT_FALSE(fs::exists(site.host(dir + "/guest/TMP2.$$$")));
}

}  // namespace
