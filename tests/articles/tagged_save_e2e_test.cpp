// Saving tagged articles end to end: "W" in its three forms and its refusals,
// "^" with a fake uudecoder that records what it got.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/fake_program.h"
#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

using tptest::crlf;
using tptest::write_script;

// The number stands in the sender, the subject and the body, so comparing a whole file shows which
// article it came from and in what order.
std::string article(int n) {
  return crlf("Path: a!b\nFrom: user" + std::to_string(n) + "@host\nSubject: Article " +
              std::to_string(n) + "\n\nbody of " + std::to_string(n) + "\n");
}

// alt.test with articles 12, 15 and 20 (lines 0, 1, 2); a viewer that
// deletes the article it is given (as expiry would), and a uudecoder that
// records its arguments, its directory and the part files it finds there.
struct Site : tptest::FixtureSite {
  explicit Site(const std::string& tag) : FixtureSite(tag) {
    add_group("alt.test", 20);
    for (int n : {12, 15, 20}) add_article("alt/test", n, article(n));
    joinText = "alt.test 0\n";
    fs::create_directories(host("bin"));
    write_script(host("bin/view"), "rm -f \"$1\"\n");
    write_script(host("bin/uudecode"),
                 "log='" + log() +
                     "'\n"
                     "echo \"args: $*\" >> \"$log\"\n"
                     "echo \"cwd: $(pwd)\" >> \"$log\"\n"
                     "ls -A >> \"$log\"\n"
                     "for f in \"$(dirname \"$1\")\"/'$$$'*; do\n"
                     "  echo \"== $(basename \"$f\")\" >> \"$log\"; cat \"$f\" >> \"$log\"\n"
                     "done\n");
  }
  std::string log() const { return root + "/decoder.log"; }
  std::string home(const std::string& name) const { return user_dir() + "/" + name; }
  std::vector<std::string> home_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(user_dir())) {
      std::string rel = fs::relative(e.path(), user_dir()).string();
      if (rel != "join" && rel != "join.RNG" && !e.is_directory())
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Keys: open the group, tag lines in the order given (Y on each), then more.
std::string tag_lines(const std::vector<int>& lines, const std::string& then) {
  // The first key opens the group; the tagging keys that follow work on its article list.
  std::string keys = "<Enter>";
  for (int l : lines) {
    keys += "<Home>";
    for (int i = 0; i < l; ++i) keys += "<Down>";
    keys += "Y";
  }
  return keys + then;
}

// Every row runs the reader on a Site of its own. In the row with one file twice, the first W
// writes 15 and 12 in tag order and clears the tags; A then tags the whole list, so 12, 15 and 20
// are appended in list order.
TEST(WriteTagged, EachFormWritesWhereItShould) {
  struct Case {
    const char* what;
    // These files are filled with "old", so an overwritten one shows in the comparison. With 001
    // and 003 taken, three articles go to 002, 004 and 005.
    std::vector<std::string> existing;  // files in userDir before
    std::string keys;
    std::vector<std::pair<std::string, std::string>> files;  // afterwards
  } cases[] = {
      {"numbered extensions in tag order",
       {},
       tag_lines({2, 0, 1}, "Wnotes.*<Enter>Q"),
       {{"NOTES.001", article(20)}, {"NOTES.002", article(12)}, {"NOTES.003", article(15)}}},
      {"existing numbers are skipped",
       {"NOTES.001", "NOTES.003"},
       tag_lines({0, 1, 2}, "Wnotes.*<Enter>Q"),
       {{"NOTES.001", "old"},
        {"NOTES.002", article(12)},
        {"NOTES.003", "old"},
        {"NOTES.004", article(15)},
        {"NOTES.005", article(20)}}},
      {"numbered names cut to six characters",
       {},
       tag_lines({0, 1}, "Wpicture*<Enter>Q"),
       {{"PICTUR1.UUE", article(12)}, {"PICTUR2.UUE", article(15)}}},
      {"numbered names in a subdirectory",
       {"SUB/.keep"},
       tag_lines({1, 2}, "Wsub\\pic*<Enter>Q"),
       {{"SUB/.keep", "old"}, {"SUB/PIC1.UUE", article(15)}, {"SUB/PIC2.UUE", article(20)}}},
      {"one file twice: appended, an empty line after each article",
       {},
       tag_lines({1, 0}, "Wsaved.txt<Enter>AWsaved.txt<Enter>Q"),
       {{"SAVED.TXT", article(15) + "\r\n" + article(12) + "\r\n" + article(12) + "\r\n" +
                          article(15) + "\r\n" + article(20) + "\r\n"}}},
      {"nothing tagged: the highlighted article alone",
       {},
       "<Enter><Down>Wname<Enter>Q",
       {{"NAME", article(15) + "\r\n"}}},
      {"the field holds 49 characters",
       {},
       "<Enter>W" + std::string(60, 'a') + "<Enter>Q",
       {{std::string(49, 'A'), article(12) + "\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Site site("save_forms");
    for (const auto& f : c.existing) {
      // The parent directory has to exist before the file is written; SUB/.keep is listed in its
      // row just to create SUB.
      fs::create_directories(fs::path(site.home(f)).parent_path());
      tptest::write_file(site.home(f), "old");
    }
    auto r = site.run(c.keys);
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    std::vector<std::string> want;
    for (const auto& f : c.files) {
      want.push_back(f.first);
      EXPECT_EQ(tptest::read_file(site.home(f.first)), f.second) << f.first;
    }
    std::sort(want.begin(), want.end());
    // The full list is compared as well as the contents, so a stray extra file fails the row too.
    EXPECT_EQ(site.home_files(), want);
    // Every form leaves nothing tagged.
    const tptest::ScreenShot& s = r.screens[r.screens.size() - 2];
    // Article line i stands on screen row 2 + i, and column 3 holds its tag mark, which is a blank
    // when the article isn't tagged.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.text(2 + i, 3, 1), " ") << s.dump();
  }
}

// A refused name and a name left with Esc must both end with no file and the same tags, so that
// the user can try again without tagging anew.
TEST(WriteTagged, RefusedNamesAndEscWriteNothingAndKeepTheTags) {
  for (std::string typed : {"a.b.c<Enter>", "name.text<Enter>", "my file<Enter>", "c:x<Enter>",
                            "..\\x<Enter>", ".*<Enter>", "notes.*<Esc>"}) {
    SCOPED_TRACE(typed);
    Site site("save_refused");
    // Esc leaves the name field without a message box, so that row gets no extra key; an x there
    // would go to the list instead.
    bool esc = typed.find("<Esc>") != std::string::npos;
    // The box waits for a key (x); then the list comes back with its tags.
    auto r = site.run(tag_lines({0, 2}, "W" + typed + (esc ? "" : "x") + "Q"));
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    EXPECT_EQ(r.find("!!! NOT A VALID NAME !!!") != nullptr, !esc);
    EXPECT_TRUE(site.home_files().empty());
    const tptest::ScreenShot& s = r.screens[r.screens.size() - 2];
    EXPECT_EQ(s.text(2, 3, 1) + s.text(3, 3, 1) + s.text(4, 3, 1), "M M") << s.dump();
  }
}

// The files the reader keeps in the caller's directory are never written
// by "W", whatever the case of the name typed.
TEST(WriteTagged, TheReadersOwnNamesAreRefused) {
  for (std::string typed : {"join", "JOIN.NEW", "usertp.cfg", "Mailsig", "alt.sig", "out\\x.*",
                            "unsent.*", "draft.001", "\\join"}) {
    SCOPED_TRACE(typed);
    Site site("save_reserved");
    site.groups[0].sig = "alt.sig";
    fs::create_directories(site.home("OUT"));
    auto r = site.run(tag_lines({0}, "W" + typed + "<Enter>xQ"));
    ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
    EXPECT_NE(r.find("!!! THE READER KEEPS A FILE OF THAT NAME, CHOOSE ANOTHER !!!"), nullptr)
        << r.last().dump();
    EXPECT_TRUE(site.home_files().empty());
    EXPECT_EQ(site.join(), "alt.test 0\r\n");
  }
  // A name that only starts like one of them is the caller's to take.
  Site site("save_not_reserved");
  auto r = site.run(tag_lines({0}, "Wjoin.*<Enter>Q"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_EQ(site.home_files(), (std::vector<std::string>{"JOIN.001"}));
}

// Two sessions of one caller saving at once: every article lands in a
// number of its own, none written over by the other session.
TEST(WriteTagged, TwoSessionsAtOnceKeepEveryCopy) {
  tptest::FixtureSite site("save_two_sessions");
  site.add_group("alt.test", 300);
  for (int n = 1; n <= 300; ++n) site.add_article("alt/test", n, article(n));
  site.joinText = "alt.test 0\n";
  site.config[7] = "300";  // all on one page
  site.config[8] = "300";
  site.write();
  tptest::RunOptions options = site.options("<Enter>AWnotes.*<Enter>Q");
  tptest::ReaderProcess one = tptest::start_reader(options);
  tptest::ReaderProcess two = tptest::start_reader(options);
  tptest::RunResult a = one.finish();
  tptest::RunResult b = two.finish();
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  std::map<std::string, int> copies;
  int files = 0;
  for (const auto& e : fs::directory_iterator(site.user_dir())) {
    if (e.path().filename().string().rfind("NOTES.", 0) != 0)
      continue;
    ++files;
    ++copies[tptest::read_file(e.path().string())];
  }
  EXPECT_EQ(files, 600);
  EXPECT_EQ(copies.size(), 300u);
  for (const auto& [text, n] : copies) EXPECT_EQ(n, 2) << text.substr(0, 60);
}

// One article that can't be read must not stop the rest: after the box is answered with x, the
// save goes on with article 20.
TEST(WriteTagged, AnExpiredArticleIsSkippedWithTheCopyMessage) {
  Site site("save_expired");
  // D on line 1: the viewer deletes article 15, as expiry would.
  auto r = site.run(tag_lines({0, 1, 2}, "<Home><Down>DWnotes.*<Enter>xQ"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  // The number in brackets is that of the article whose file could not be opened.
  const tptest::ScreenShot* box = r.find("!!! SOURCE OPEN ERROR (15) !!!");
  ASSERT_NE(box, nullptr) << r.last().dump();
  // The bottom row still names the file being written. The path ends after 37 characters, and
  // three blanks fill the 40 compared.
  EXPECT_EQ(box->text(23, 0, 40), "Write: c:\\waffle\\user\\guest\\NOTES.002   ");
  // The skipped article uses up its number: 15 was due for NOTES.002, so 20 goes to NOTES.003 and
  // a gap remains.
  EXPECT_EQ(site.home_files(), (std::vector<std::string>{"NOTES.001", "NOTES.003"}));
  EXPECT_EQ(tptest::read_file(site.home("NOTES.003")), article(20));
}

// The save doesn't create the directory. The message shows the typed part in capitals and the home
// directory as it was, and x answers the box.
TEST(WriteTagged, AMissingSubdirectoryShowsTheCopyMessage) {
  Site site("save_nodir");
  auto r = site.run(tag_lines({0}, "Wnosuch\\notes.*<Enter>xQ"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_NE(r.find("!!! DEST. OPEN ERROR (c:\\waffle\\user\\guest\\NOSUCH\\NOTES.001) !!!"),
            nullptr)
      << r.last().dump();
  EXPECT_TRUE(site.home_files().empty());
}

TEST(DecodeTagged, PartsInTagOrderDecodedInAnEmptyDirectoryThenRemoved) {
  Site site("decode_parts");
  auto r = site.run(tag_lines({2, 0, 1}, "^xQ"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  std::string home = fs::canonical(site.user_dir()).string();
  // The decoder starts in a directory of its own, empty, inside the home.
  EXPECT_EQ(tptest::read_file(site.log()),
            "args: " + home + "/$$$1.UUE\ncwd: " + home + "/DEC1.$$$\n== $$$1.UUE\n" + article(20) +
                "== $$$2.UUE\n" + article(12) + "== $$$3.UUE\n" + article(15));
  EXPECT_NE(r.find("NOTHING WAS DECODED"), nullptr) << r.last().dump();
  EXPECT_TRUE(site.home_files().empty());
  EXPECT_FALSE(fs::exists(site.home("DEC1.$$$")));
  const tptest::ScreenShot& s = r.screens[r.screens.size() - 2];
  EXPECT_EQ(s.text(2, 3, 1) + s.text(3, 3, 1) + s.text(4, 3, 1), "   ") << s.dump();
  EXPECT_TRUE(s.contains("Group: ALT.TEST")) << s.dump();
}

// A decoder that makes, in the directory it runs in, the files an article
// could name: each is moved into the home unless the reader keeps that name,
// a file is there already (in any case), or the name cannot stand as one
// word; the box says what became of each.
TEST(DecodeTagged, DecodedFilesMovedIntoTheHomeOnlyUnderFreeNames) {
  Site site("decode_names");
  site.groups[0].sig = "alt.sig";
  tptest::write_file(site.home("exist.txt"), "caller's own");
  tptest::write_file(site.home("mailsig"), "-- the caller");
  write_script(site.host("bin/uudecode"),
               "for n in PICTURE.JPG Gr\303\274\303\237e.txt join MAILSIG USERTP.CFG ALT.SIG "
               "'TMP1.$$$' '$$$9.UUE' OUT UNSENT.001 EXIST.TXT ' >1' 'a|b' .profile; do\n"
               "  printf 'decoded %s' \"$n\" > \"$(printf \"$n\")\"\n"
               "done\n"
               "printf x > \"$(printf '\\033]0;pwned\\007 x')\"\n"
               "ln -s /etc/passwd LINK\n"
               "mkdir SUBDIR\n");
  auto r = site.run(tag_lines({0}, "^xQ"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const tptest::ScreenShot* box = r.find("WRITTEN: PICTURE.JPG");
  ASSERT_NE(box, nullptr) << r.last().dump();
  for (const char* line :
       {"WRITTEN: Grüße.txt", "NOT WRITTEN, THE READER'S OWN NAME: join",
        "NOT WRITTEN, THE READER'S OWN NAME: MAILSIG",
        "NOT WRITTEN, THE READER'S OWN NAME: USERTP.CFG",
        "NOT WRITTEN, THE READER'S OWN NAME: ALT.SIG",
        "NOT WRITTEN, THE READER'S OWN NAME: TMP1.$$$",
        "NOT WRITTEN, THE READER'S OWN NAME: $$$9.UUE", "NOT WRITTEN, THE READER'S OWN NAME: OUT",
        "NOT WRITTEN, THE READER'S OWN NAME: UNSENT.001",
        "NOT WRITTEN, A FILE OF THAT NAME IS THERE: EXIST.TXT",
        "NOT WRITTEN, NOT A USABLE NAME:  >1", "NOT WRITTEN, NOT A USABLE NAME: a|b",
        "NOT WRITTEN, NOT A USABLE NAME: .profile", "NOT WRITTEN, NOT A USABLE NAME: ?]0;pwned? x",
        "NOT WRITTEN, NOT A PLAIN FILE: LINK", "NOT WRITTEN, NOT A PLAIN FILE: SUBDIR"})
    EXPECT_TRUE(box->contains(line)) << line << box->dump();
  EXPECT_EQ(site.home_files(),
            (std::vector<std::string>{"Grüße.txt", "PICTURE.JPG", "exist.txt", "mailsig"}));
  EXPECT_EQ(tptest::read_file(site.home("PICTURE.JPG")), "decoded PICTURE.JPG");
  EXPECT_EQ(tptest::read_file(site.home("exist.txt")), "caller's own");
  EXPECT_EQ(tptest::read_file(site.home("mailsig")), "-- the caller");
  EXPECT_EQ(site.join(), "alt.test 0\r\n");
}

// What the decoder says on its standard error (a part missing, a CRC that
// does not match) shows in the box, folded to its width, controls harmless.
TEST(DecodeTagged, TheDecodersOwnMessageIsShown) {
  Site site("decode_message");
  write_script(site.host("bin/uudecode"),
               "printf 'uudecode: part 2 of 3 does not match its CRC (17388812, should be "
               "17388813); nothing written \\033[2J\\n' >&2\nexit 1\n");
  auto r = site.run(tag_lines({0, 1}, "^xQ"));
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  const tptest::ScreenShot* box = r.find("NOTHING WAS DECODED");
  ASSERT_NE(box, nullptr) << r.last().dump();
  EXPECT_TRUE(box->contains("uudecode: part 2 of 3 does not match its CRC (17388812, should be"))
      << box->dump();
  EXPECT_TRUE(box->contains("17388813); nothing written ?[2J")) << box->dump();
  EXPECT_TRUE(site.home_files().empty());
}

// Unlike W, this command doesn't fall back on the highlighted article: with no tag, the decoder
// isn't started and no part is written.
TEST(DecodeTagged, NothingTaggedDoesNothing) {
  Site site("decode_none");
  auto r = site.run("<Enter>^Q");
  ASSERT_EQ(r.status, 0) << r.err << r.last().dump();
  EXPECT_FALSE(fs::exists(site.log()));
  EXPECT_TRUE(site.home_files().empty());
}

}  // namespace
