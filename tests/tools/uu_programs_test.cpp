// Our uuencode and uudecode programs: part files at every size edge, safe
// output, bad input, and agreement with sharutils' uuencode and uudeview.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// The fixed seed makes the bytes the same on every run, so a failing case can be repeated exactly.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

// Runs a shell command in dir; its exit status, output and errors in out.
int sh(const std::string& dir, const std::string& command, std::string* out = nullptr) {
  // The log lies in dir itself while the command runs. It is removed before returning, so a later
  // files_in(dir) lists just what the command left there.
  std::string log = dir + "/.sh-out";
  // The parentheses put the whole command, lists with ";" included, behind the one redirection,
  // and keep a ulimit inside that subshell. dir stands in single quotes, so it must not contain
  // one.
  int rc = std::system(("cd '" + dir + "' && ( " + command + " ) >'" + log + "' 2>&1").c_str());
  if (out)
    *out = tptest::read_file(log);
  fs::remove(log);
  // A shell that did not exit normally gives -1, which no real exit status (0 to 255) can equal.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Returned as std::string so that callers can append options with "+", which two string literals
// would not allow.
std::string encoder() {
  return UUENCODE_BINARY;
}
std::string decoder() {
  return UUDECODE_BINARY;
}

// A probe may be a pipeline. Its last command then decides the result, as grep does for the
// sharutils probe.
bool have(const std::string& probe) {
  return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

// A macro and not a function, because FAIL() and GTEST_SKIP() return from the function they stand
// in: in a helper they would leave the helper and let the test run on. The do/while makes it one
// statement. A missing tool skips the test, or fails it where tools_required() says so.
#define REQUIRE_TOOL(probe, what)                     \
  do {                                                \
    if (!have(probe)) {                               \
      if (tptest::tools_required())                   \
        FAIL() << what << " is required but missing"; \
      GTEST_SKIP() << what << " not installed";       \
    }                                                 \
  } while (0)

// Splits strictly at CR LF: "a\r\nb\r\n" gives {"a", "b"}, and empty text gives no lines. A tail
// without CR LF is reported and dropped. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    if (end == std::string::npos)
      break;
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Lists one level, links and dot files included. The directory iterator promises no order, so the
// names are sorted and can be compared with a fixed list, which must itself be in sorted order.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each uuencoded line carries up to 45 bytes. The first part holds lines minus headroom, but at
// least one, and later parts hold up to lines. So 316 bytes with 10 and 3 make 8 lines, 7 + 1,
// thus 2 parts, while 315 bytes still fit in one. 900 bytes with headroom 12 make 20 lines, split
// 1 + 10 + 9. 3000000 bytes make 66667 lines: 995 in the first part and the other 65672 in 66
// more, 67 in all.
TEST(UuPrograms, PartFilesAtEverySizeEdgeDecodeBack) {
  struct Case {
    std::size_t size;
    // Passed as -s and -h: the data lines a part may hold, and how many of them the first part
    // gives up.
    int lines, headroom;
    int parts;
  } cases[] = {
      {0, 10, 0, 1},    {1, 10, 0, 1},   {44, 10, 0, 1},         {45, 10, 0, 1},  {46, 10, 0, 1},
      {450, 10, 0, 1},  {451, 10, 0, 2}, {450, 10, 3, 2},        {315, 10, 3, 1}, {316, 10, 3, 2},
      {900, 10, 12, 3}, {90, 1, 0, 2},   {3000000, 1000, 5, 67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, -s " + std::to_string(c.lines) + " -h " +
                 std::to_string(c.headroom));
    std::string dir = tptest::make_scratch_dir("uuedge");
    std::string data = random_bytes(c.size, static_cast<unsigned>(c.size));
    tptest::write_file(dir + "/PROG.ZIP", data);
    // An unusual mode, so that "begin 640" below shows the mode was taken from the file and is no
    // default.
    chmod((dir + "/PROG.ZIP").c_str(), 0640);
    // The same command runs twice, first without the out directory, which must fail with 1, then
    // with it. The single quotes around $$$ matter: the shell would otherwise put its process id
    // in place of "$$".
    ASSERT_EQ(sh(dir, encoder() + " -h " + std::to_string(c.headroom) + " -s " +
                          std::to_string(c.lines) + " PROG.ZIP '" + dir + "/out/$$$'"),
              1)
        << "no out directory: the encoder must fail";
    fs::create_directories(dir + "/out");
    ASSERT_EQ(sh(dir, encoder() + " -h " + std::to_string(c.headroom) + " -s " +
                          std::to_string(c.lines) + " PROG.ZIP '" + dir + "/out/$$$'"),
              0);
    // A lone part has no number in its name, while several are numbered from 1. Sorting as text
    // puts "$$$10.UUE" before "$$$2.UUE", the same order files_in gives.
    std::vector<std::string> expected;
    if (c.parts == 1)
      expected.push_back("$$$.UUE");
    for (int k = 1; c.parts > 1 && k <= c.parts; ++k)
      expected.push_back("$$$" + std::to_string(k) + ".UUE");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(files_in(dir + "/out"), expected);
    for (int k = 1; k <= c.parts; ++k) {
      std::string name = c.parts == 1 ? "$$$.UUE" : "$$$" + std::to_string(k) + ".UUE";
      std::vector<std::string> lines = lines_of(tptest::read_file(dir + "/out/" + name));
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "section " + std::to_string(k) + " of " + std::to_string(c.parts) +
                              " of file PROG.ZIP");
      // Counting starts after the section line and leaves out the begin line, the "`" line and the
      // end line. Data cannot be mistaken for "begin " or "end", as uuencoded characters include
      // no lower-case letters.
      int data_lines = 0;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("begin ", 0) == 0) {
          EXPECT_EQ(k, 1);
          EXPECT_EQ(l, "begin 640 PROG.ZIP");
        } else if (l == "`" || l == "end") {
          // The terminator and the end line belong to the last part only, just as the begin line
          // belongs to the first.
          EXPECT_EQ(k, c.parts);
        } else {
          ++data_lines;
          // One length character plus 60 characters for 45 bytes, four for every three.
          EXPECT_LE(l.size(), 61u);
        }
      }
      // Headroom at or above the part size still leaves the first part one data line: with 10 and
      // 12 the limit is 1, not -2.
      EXPECT_LE(data_lines, k == 1 ? std::max(1, c.lines - c.headroom) : c.lines);
    }
    fs::create_directories(dir + "/dec");
    std::string first = c.parts == 1 ? "$$$.UUE" : "$$$1.UUE";
    // Only the first part is named on the command line, so the decoder has to find the others
    // beside it.
    ASSERT_EQ(sh(dir + "/dec", decoder() + " '../out/" + first + "'"), 0);
    // This also covers the empty input, which must still produce a file.
    EXPECT_EQ(files_in(dir + "/dec"), std::vector<std::string>{"PROG.ZIP"});
    // Compared inside EXPECT_TRUE, so that a mismatch does not print up to 3 MB of binary data.
    EXPECT_TRUE(tptest::read_file(dir + "/dec/PROG.ZIP") == data) << "decoded bytes differ";
  }
}

TEST(UuPrograms, DecodesWhatSharutilsEncodes) {
  // The full path keeps another uuencode on the PATH, such as our own, from being tested against
  // itself.
  REQUIRE_TOOL("/usr/bin/uuencode --version | grep -q sharutils", "sharutils' uuencode");
  // Sizes around one 45-byte line, and a large one that ends in a short line: 3145745 bytes are
  // 69905 full lines and 20 bytes more.
  for (std::size_t size : {0, 1, 44, 45, 46, 3 * 1024 * 1024 + 17}) {
    SCOPED_TRACE(size);
    std::string dir = tptest::make_scratch_dir("uushar");
    std::string data = random_bytes(size, static_cast<unsigned>(size) + 7);
    tptest::write_file(dir + "/in.bin", data);
    // OUT.BIN is the name written to the begin line. It differs from in.bin, so the decoded name
    // can only come from the text.
    ASSERT_EQ(sh(dir, "/usr/bin/uuencode in.bin OUT.BIN > enc.uu"), 0);
    fs::create_directories(dir + "/dec");
    std::string out;
    ASSERT_EQ(sh(dir + "/dec", decoder() + " ../enc.uu", &out), 0) << out;
    EXPECT_TRUE(tptest::read_file(dir + "/dec/OUT.BIN") == data) << "decoded bytes differ";
  }
}

TEST(UuPrograms, UudeviewDecodesOurPostings) {
  REQUIRE_TOOL("uudeview -V", "uudeview");
  // 46 bytes give a single part. 400 KiB are 9103 lines, 497 in the first part and up to 500 in
  // each later one, so 19 parts.
  for (std::size_t size : {46, 400 * 1024}) {
    SCOPED_TRACE(size);
    std::string dir = tptest::make_scratch_dir("uuview");
    std::string data = random_bytes(size, static_cast<unsigned>(size) + 11);
    tptest::write_file(dir + "/PROG.ZIP", data);
    std::string out;
    ASSERT_EQ(sh(dir, encoder() + " -s 500 -h 3 PROG.ZIP '" + dir + "/$$$'", &out), 0) << out;
    // A lone part carries no number. Renaming it lets the counting and the article loop below
    // treat both sizes alike.
    if (fs::exists(dir + "/$$$.UUE"))
      fs::rename(dir + "/$$$.UUE", dir + "/$$$1.UUE");
    int n = 0;
    while (fs::exists(dir + "/$$$" + std::to_string(n + 1) + ".UUE")) ++n;
    // Without a part the article loop would not run and uudeview would get no input, so stop here
    // with a clear failure.
    ASSERT_GE(n, 1);
    fs::create_directories(dir + "/posts");
    fs::create_directories(dir + "/dec");
    std::string files;
    for (int k = n; k >= 1; --k) {  // handed over last part first
      char subject[80];
      // The (k/n) count in the subject gives the order, since the arguments come in reverse.
      std::snprintf(subject, sizeof subject, "- PROG.ZIP (%03d/%03d) automated post", k, n);
      std::string article =
          "Path: node!guest\r\nFrom: guest@node (Guest)\r\nSubject: " + std::string(subject) +
          "\r\nNewsgroups: alt.binaries\r\n\r\n";
      if (k == 1)
        article += "A comment IN FRONT.\r\n\r\n";
      // The part is wrapped as a real posting would be, with headers before it, a comment in front
      // of part 1 and a signature after it, none of which may end up in the decoded bytes.
      article += tptest::read_file(dir + "/$$$" + std::to_string(k) + ".UUE");
      article += "\r\n-- \r\nGuest's signature\r\n";
      std::string name = "posts/" + std::to_string(k);
      tptest::write_file(dir + "/" + name, article);
      files += " " + name;
    }
    // -i turns off questions and -n the progress display, so the run cannot wait for a terminal;
    // -p names the output directory.
    ASSERT_EQ(sh(dir, "uudeview -i -n -p dec" + files, &out), 0) << out;
    EXPECT_TRUE(tptest::read_file(dir + "/dec/PROG.ZIP") == data) << out;
  }
}

TEST(UuPrograms, DecoderWritesOnlyIntoItsDirectoryAndNeverThroughALink) {
  std::string dir = tptest::make_scratch_dir("uusafe");
  fs::create_directories(dir + "/home");
  fs::create_directories(dir + "/etc");
  tptest::write_file(dir + "/etc/x", "precious");
  tptest::write_file(dir + "/static", "site file");
  struct Case {
    // What must remain of the name: the piece after its last slash or backslash.
    std::string name, kept;
  } cases[] = {{"../static", "static"},
               {"c:\\waffle\\system\\static", "static"},
               {dir + "/etc/x", "x"},
               {"../etc/x", "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case decodes into a home that holds only the link x.
    fs::remove(dir + "/home/static");
    fs::remove(dir + "/home/x");
    // Removing x before this takes away the link or the file of the previous case, never the
    // target in etc. The fresh link makes the decoder meet one at the very name it wants to write
    // in the two cases that keep "x".
    fs::create_symlink(dir + "/etc/x", dir + "/home/x");
    // "#0V%T" decodes to "Cat": "#" is 35 - 32 = 3 bytes, and the other four characters stand for
    // 16, 54, 5 and 52, which join into 67, 97 and 116. Mode 755 asks for execute bits that the
    // result must not have.
    tptest::write_file(dir + "/in.uu", "begin 755 " + c.name + "\r\n#0V%T\r\n`\r\nend\r\n");
    std::string out;
    // A link in the way is replaced and the run succeeds, unlike a regular file in the way, which
    // the next test expects to be kept and reported.
    ASSERT_EQ(sh(dir + "/home", decoder() + " ../in.uu", &out), 0) << out;
    EXPECT_EQ(tptest::read_file(dir + "/home/" + c.kept), "Cat");
    // Reading the file and stat both follow links, so only this check shows that the name is now a
    // file of its own.
    EXPECT_FALSE(fs::is_symlink(dir + "/home/" + c.kept));
    struct stat st {};
    ASSERT_EQ(stat((dir + "/home/" + c.kept).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0u) << "decoded files are never programs";
  }
  EXPECT_EQ(tptest::read_file(dir + "/etc/x"), "precious");
  EXPECT_EQ(tptest::read_file(dir + "/static"), "site file");
  // The last case began by removing static, so x alone is left.
  EXPECT_EQ(files_in(dir + "/home"), (std::vector<std::string>{"x"}));
}

// A posted binary named like one of the caller's own files (the join file,
// usertp.cfg, mailsig) must not take its place: the caller's file stays and
// the decoder says why it wrote nothing.
TEST(UuPrograms, DecoderNeverReplacesAFileThatIsThere) {
  std::string dir = tptest::make_scratch_dir("uukeep");
  fs::create_directories(dir + "/home");
  // The files stay from one case to the next, which is why the final listing holds all three.
  for (const char* name : {"join", "usertp.cfg", "mailsig"}) {
    SCOPED_TRACE(name);
    tptest::write_file(dir + "/home/" + name, "the caller's own");
    tptest::write_file(dir + "/in.uu",
                       std::string("begin 644 ") + name + "\r\n#0V%T\r\n`\r\nend\r\n");
    std::string out;
    EXPECT_EQ(sh(dir + "/home", decoder() + " ../in.uu", &out), 1) << out;
    // The message must name the file, so that the caller can tell which one stood in the way.
    EXPECT_NE(out.find(name), std::string::npos) << out;
    EXPECT_EQ(tptest::read_file(dir + "/home/" + name), "the caller's own");
  }
  EXPECT_EQ(files_in(dir + "/home"), (std::vector<std::string>{"join", "mailsig", "usertp.cfg"}));
}

// A link planted at a part name is never written through, and what is no
// file (a directory, a device) is refused before any part is written.
TEST(UuPrograms, EncoderWritesNoLinkAndReadsOnlyFiles) {
  std::string dir = tptest::make_scratch_dir("uuenclink");
  // 30 full lines: one part by default, several with -s 10, so a name with a 2 comes into play.
  tptest::write_file(dir + "/PROG.ZIP", random_bytes(45 * 30, 13));
  tptest::write_file(dir + "/precious", "the sysop's file");
  fs::create_directories(dir + "/adir");
  struct Case {
    const char* what;
    std::string command;
    std::string link;  // planted at this part name, empty: none
    std::string says;
  } const cases[] = {
      {"a link at the one part", encoder() + " PROG.ZIP out/x", "x.UUE", "x.UUE"},
      {"a link at the second part", encoder() + " -s 10 PROG.ZIP out/x", "x2.UUE", "x2.UUE"},
      {"a directory", encoder() + " adir out/x", "", "adir"},
      {"a device", encoder() + " /dev/null out/x", "", "/dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir + "/out");
    fs::create_directories(dir + "/out");
    // The link points at a file that exists, so writing through it would show as changed content
    // below.
    if (!c.link.empty())
      fs::create_symlink(dir + "/precious", dir + "/out/" + c.link);
    std::string out;
    EXPECT_EQ(sh(dir, c.command, &out), 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    // Nothing but the planted link may remain. With the link at the second part this means that no
    // first part is left behind either.
    std::vector<std::string> left;
    if (!c.link.empty())
      left.push_back(c.link);
    EXPECT_EQ(files_in(dir + "/out"), left);
    EXPECT_EQ(tptest::read_file(dir + "/precious"), "the sysop's file");
  }
}

TEST(UuPrograms, BadInputWritesNothing) {
  std::string dir = tptest::make_scratch_dir("uubad");
  fs::create_directories(dir + "/home");
  tptest::write_file(dir + "/text.txt", "Subject: hello\r\n\r\nJust words.\r\n");
  tptest::write_file(dir + "/PROG.ZIP", random_bytes(45 * 30, 9));
  // Leaves x1.UUE to x3.UUE beside home. The case that starts at x2.UUE must then ask for section
  // 1, although x1.UUE lies next to it: the decoder does not search backwards.
  ASSERT_EQ(sh(dir, encoder() + " -s 10 PROG.ZIP x"), 0);
  // The name "..", which leaves no file name to write to.
  tptest::write_file(dir + "/dot.uu", "begin 644 ..\r\n#0V%T\r\n`\r\nend\r\n");
  struct Case {
    std::string command;
    // 1 is for input that cannot be processed, 2 for a wrong command line, which prints the usage
    // text.
    int status;
    std::string says;
  } cases[] = {
      {decoder() + " ../text.txt", 1, "no uuencoded, yEnc or MIME base64 data found"},
      {decoder() + " ../missing.uue", 1, "missing.uue"},
      {decoder() + " ../x2.UUE", 1, "section 1 of 3 is missing"},
      {decoder() + " ../dot.uu", 1, "no usable file name"},
      {decoder(), 2, "usage: uudecode FILE"},
      {encoder() + " ../nothere.zip ../y", 1, "nothere.zip"},
      {encoder() + " -s 0 ../PROG.ZIP ../y", 2, "usage: uuencode"},
      {encoder() + " -h -1 ../PROG.ZIP ../y", 2, "default 1000"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(sh(dir + "/home", c.command, &out), c.status) << c.command;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.command << ": " << out;
  }
  EXPECT_TRUE(files_in(dir + "/home").empty());
  // The encoder cases write to ../y, outside home, so both the unnumbered and the first numbered
  // name are checked here.
  EXPECT_FALSE(fs::exists(dir + "/y.UUE") || fs::exists(dir + "/y1.UUE"));
}

// A name the caller's terminal would take as controls, or a later command
// line as a second word or a redirection, is refused, and every message
// shows it with the controls replaced.
TEST(UuPrograms, DecoderRefusesHostileNamesAndShowsThemHarmless) {
  std::string dir = tptest::make_scratch_dir("uuname");
  fs::create_directories(dir + "/home");
  // The rest of a complete uuencoded file, so that in the cases using it only the name can be the
  // reason for a refusal.
  const std::string data = "\r\n#0V%T\r\n`\r\nend\r\n";
  // Several rules meet in these cases. A control character is reported ahead of a blank, and a
  // blank ahead of ">". The bytes C2 9B are one UTF-8 control and become one "?", while a 9B after
  // the invalid FC is replaced by itself. "ß" ends in the byte 9F, which alone would be a control,
  // yet the name must pass unchanged. The case that breaks off shows that other messages replace
  // controls too.
  struct Case {
    std::string text, says;
    int status;
  } cases[] = {
      {"begin 644 \x1B[2J\x1B]0;pwned\x07 x" + data,
       "uudecode: refused the name \"?[2J?]0;pwned? x\": it holds a control character; "
       "nothing written\n",
       1},
      {"begin 644 a\xC2\x9B[2J" + data,
       "uudecode: refused the name \"a?[2J\": it holds a control character; nothing written\n", 1},
      {"begin 644 \xFC\x9B[2J" + data,
       "uudecode: refused the name \"\xFC?[2J\": it holds a control character; nothing "
       "written\n",
       1},
      {"begin 644  >1" + data,
       "uudecode: refused the name \" >1\": it holds a blank; nothing written\n", 1},
      {"begin 644 x " + data,
       "uudecode: refused the name \"x \": it holds a blank; nothing written\n", 1},
      {"begin 644 a|b" + data,
       "uudecode: refused the name \"a|b\": it holds <, > or |; nothing written\n", 1},
      {"begin 644 \x1B]0;x\x07\r\n#0V%T\r\n",
       "uudecode: the data of ?]0;x? breaks off: parts missing; nothing written\n", 1},
      {"begin 644 Grüße.jpg" + data, "uudecode: Grüße.jpg written from 1 file(s)\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    tptest::write_file(dir + "/in.uu", c.text);
    std::string out;
    EXPECT_EQ(sh(dir + "/home", decoder() + " ../in.uu", &out), c.status);
    // The whole output is compared, so a raw control character anywhere in it fails the test.
    EXPECT_EQ(out, c.says);
  }
  std::string out;
  // Here the name comes from the command line and not from the data, and must be shown in the same
  // way.
  EXPECT_EQ(sh(dir + "/home", decoder() + " '../\x1B[2Jmissing'", &out), 1);
  EXPECT_EQ(out, "uudecode: ../?[2Jmissing: No such file or directory; nothing written\n");
  EXPECT_EQ(files_in(dir + "/home"), std::vector<std::string>{"Grüße.jpg"});
}

// The section count is a number from the text: it must not size memory. The
// decoder runs under a memory limit (the sanitizer's own where there is one:
// ulimit -v breaks it) and must say the parts are incomplete.
TEST(UuPrograms, DecoderWithAHugeSectionCountSaysIncomplete) {
  std::string dir = tptest::make_scratch_dir("uucount");
  fs::create_directories(dir + "/home");
  // 2147483647 is the largest 32-bit signed int, so the count still reads as a valid number. The
  // data block itself is complete; only the section line says that earlier parts are missing.
  tptest::write_file(dir + "/in.uu",
                     "Subject: x\r\n\r\nsection 2147483647 of 2147483647 of file x\r\n"
                     "begin 644 x\r\n#0V%T\r\n`\r\nend\r\n");
#if defined(__SANITIZE_ADDRESS__)
  // As assignments in front of the command these reach the decoder through timeout. An oversized
  // allocation then returns null instead of ending the run.
  std::string limit =
      "ASAN_OPTIONS=detect_leaks=0:max_allocation_size_mb=500:hard_rss_limit_mb=500:"
      "allocator_may_return_null=1 ";
#else
  // In KiB, and set inside the subshell of sh, so the test process itself is not limited.
  std::string limit = "ulimit -v 500000; ";
#endif
  std::string out;
  // timeout bounds a run that would step through every section number; its exit status 124 would
  // fail this check.
  EXPECT_EQ(sh(dir + "/home", limit + "timeout 60 " + decoder() + " ../in.uu", &out), 1);
  EXPECT_EQ(out, "uudecode: incomplete: section 1 of 2147483647 is missing; nothing written\n");
  EXPECT_TRUE(files_in(dir + "/home").empty());
}

TEST(UuPrograms, DecoderReadsOnOnlyWhileTheDataGoesOn) {
  std::string dir = tptest::make_scratch_dir("uuon");
  std::string data = random_bytes(45 * 25, 10);
  tptest::write_file(dir + "/P.BIN", data);
  ASSERT_EQ(sh(dir, encoder() + " -s 10 P.BIN x"), 0);
  // Later parts in lower case, and one more numbered file that is no part.
  fs::rename(dir + "/x2.UUE", dir + "/x2.uue");
  // Both the stem and the extension change case here, so the search for the next part must ignore
  // case in the whole name.
  fs::rename(dir + "/x3.UUE", dir + "/X3.Uue");
  // x4.UUE continues the numbering but has a begin line of its own. It must be neither added to
  // P.BIN nor decoded as OTHER.
  tptest::write_file(dir + "/x4.UUE", "begin 644 OTHER\r\n#0V%T\r\n`\r\nend\r\n");
  fs::create_directories(dir + "/home");
  std::string out;
  ASSERT_EQ(sh(dir + "/home", decoder() + " ../x1.UUE", &out), 0) << out;
  // The count shows that x4.UUE was left out, and that both renamed parts were found.
  EXPECT_NE(out.find("from 3 file(s)"), std::string::npos) << out;
  EXPECT_EQ(files_in(dir + "/home"), std::vector<std::string>{"P.BIN"});
  EXPECT_TRUE(tptest::read_file(dir + "/home/P.BIN") == data);
}

}  // namespace
