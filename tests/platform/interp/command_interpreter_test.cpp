// The command interpreter: splitting and redirection, program lookup, argument
// mapping, and running children directly without a shell.
#include "platform/interp/command_interpreter.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "support/dos_host_tree.h"

namespace {

using tptest::DosHostTree;
using tptest::read_file;

TEST(CommandInterpreter, ParseTable) {
  // The fields after ok are compared only when the parse succeeds. The tail may begin with /c in
  // either case, directly joined to the program, so /cc:\bin\ed.exe yields c:\bin\ed.exe. A
  // redirection counts only at the start of a word: x>y stays an argument. Quotes do not group, a
  // later > replaces an earlier one, and a redirection may come before the program. No program, or
  // a redirection without a name, fails.
  struct Case {
    const char* tail;
    bool ok;
    std::string program;
    std::vector<std::string> args;
    std::string in, out;
    bool append;
  } cases[] = {
      {"/cc:\\bin\\ed.exe c:\\u\\TP1.$$$ >NUL:",
       true,
       "c:\\bin\\ed.exe",
       {"c:\\u\\TP1.$$$"},
       "",
       "NUL:",
       false},
      {"/CRNEWS <art.txt >NUL:", true, "RNEWS", {}, "art.txt", "NUL:", false},
      {"  /c RMAIL -uguest a@b.c < mail.txt > out",
       true,
       "RMAIL",
       {"-uguest", "a@b.c"},
       "mail.txt",
       "out",
       false},
      {"prog\targ1 \t arg2 >>log.txt", true, "prog", {"arg1", "arg2"}, "", "log.txt", true},
      {"prog >> log", true, "prog", {}, "", "log", true},
      {"prog <in >a >b", true, "prog", {}, "in", "b", false},
      {"prog x>y a<b \"q r\"", true, "prog", {"x>y", "a<b", "\"q", "r\""}, "", "", false},
      {"<in prog", true, "prog", {}, "in", "", false},
      {"", false, "", {}, "", "", false},
      {"/c", false, "", {}, "", "", false},
      {"/c  >NUL", false, "", {}, "", "", false},
      {"prog <", false, "", {}, "", "", false},
      {"prog > ", false, "", {}, "", "", false},
  };
  for (const auto& c : cases) {
    dos::ParsedCommand p;
    ASSERT_EQ(dos::parse_command_tail(c.tail, p), c.ok) << c.tail;
    if (!c.ok)
      continue;
    EXPECT_EQ(p.program, c.program) << c.tail;
    EXPECT_EQ(p.args, c.args) << c.tail;
    EXPECT_EQ(p.stdinPath, c.in) << c.tail;
    EXPECT_EQ(p.stdoutPath, c.out) << c.tail;
    EXPECT_EQ(p.appendStdout, c.append) << c.tail;
  }
}

class RunTest : public ::testing::Test {
 protected:
  RunTest() : t("cmd") {
    t.dir("bin");
    t.dir("User");
    t.dir("User/Guest");
    t.dir("News");
    // Prints each argument on its own line, then copies standard input.
    t.file("bin/ARGS", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\ncat\n", true);
    // Status 3 can be confused neither with success nor with the -1 for a program that did not
    // start.
    t.file("bin/rnews.exe", "#!/bin/sh\ncat\nexit 3\n", true);
    t.file("bin/where", "#!/bin/sh\npwd\n", true);
    // Reaches exit 0 only if the signal is ignored; with the default action the script dies before
    // that.
    t.file("bin/selfkill", "#!/bin/sh\nkill -USR1 $$\nexit 0\n", true);
    t.file("bin/noexec", "#!/bin/sh\nexit 0\n", false);
    // Carries the execute bit and the ELF mark but no valid header, so lookup accepts it and the
    // failure comes only at exec.
    t.file("bin/garbage",
           "\x7f"
           "ELFnot really",
           true);
    ::setenv("PATH", (t.host("bin") + ":relative:/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(t.map("C=" + t.root(), "News"), 0);
  }
  // Reads News/out.txt, where a relative >out.txt lands while News is the current directory. A
  // test that changes directory has to name the file in full.
  std::string out() const { return read_file(t.host("News/out.txt")); }
  DosHostTree t;
};

TEST_F(RunTest, FindProgramIgnoresCaseAndExtensions) {
  const std::string bin = t.host("bin");
  // An empty host means not found. The extension typed need not be the one on disk: Rnews.com
  // finds rnews.exe, and ARGS.EXE finds ARGS. A word with a path is looked up only there, so
  // C:\nodir\args fails although PATH would supply args.
  struct Case {
    const char* word;
    std::string host;
  } cases[] = {
      {"args", bin + "/ARGS"},
      {"ARGS.EXE", bin + "/ARGS"},
      {"RNEWS", bin + "/rnews.exe"},
      {"Rnews.com", bin + "/rnews.exe"},
      {"rnews.EXE", bin + "/rnews.exe"},
      {"C:\\BIN\\Where.bat", bin + "/where"},
      {"\\bin\\args", bin + "/ARGS"},
      {"noexec", ""},
      {"missing", ""},
      {"Q:\\bin\\args", ""},
      {"C:\\nodir\\args", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::find_program(c.word), c.host) << c.word;
}

// Only absolute PATH entries are searched: the current directory (a news
// directory) never supplies a program, whatever the entry that names it. A
// directory named like the program is no program and hides nothing.
TEST_F(RunTest, PathSearchTakesOnlyAbsoluteEntriesAndOnlyFiles) {
  const std::string bin = t.host("bin");
  t.dir("News/relative");
  t.dir("News/sub");
  t.dir("early");
  // Directories normally carry execute permission too, so testing that alone would accept these
  // two; the search has to check for a file and go on to the next entry.
  t.dir("early/ARGS");
  t.dir("early/where.exe");
  for (const char* planted : {"News/planted", "News/relative/planted", "News/sub/planted"})
    t.file(planted, "#!/bin/sh\nexit 0\n", true);
  // An empty PATH entry, whether leading or trailing, traditionally means the current directory,
  // just as "." does. The current directory is News, which holds a planted program, so an empty
  // result shows that the entry was skipped.
  struct Case {
    std::string path;
    const char* word;
    std::string host;
  } const cases[] = {
      {"relative:" + bin, "planted", ""},
      {"sub/.:" + bin, "planted", ""},
      {"." + std::string(":") + bin, "planted", ""},
      {":" + bin, "planted", ""},
      {bin + "::", "planted", ""},
      {t.host("early") + ":" + bin, "args", bin + "/ARGS"},
      {t.host("early") + ":" + bin, "WHERE.EXE", bin + "/where"},
  };
  for (const auto& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(dos::find_program(c.word), c.host) << c.path << " " << c.word;
  }
  ::setenv("PATH", ("relative:" + bin).c_str(), 1);
  // The same rule through the whole run: nothing after the lookup may search PATH again by the
  // bare name.
  EXPECT_EQ(dos::run_command_tail("/cplanted"), -1);
}

TEST_F(RunTest, MapArgumentOnlyMapsDosPaths) {
  // The directories take their spelling from disk, while the missing file keeps the one given.
  EXPECT_EQ(dos::map_argument("C:\\USER\\GUEST\\TP1.$$$"), t.host("User/Guest/TP1.$$$"));
  EXPECT_EQ(dos::map_argument("..\\user"), t.host("User"));
  EXPECT_EQ(dos::map_argument("-uguest"), "-uguest");
  EXPECT_EQ(dos::map_argument("a@b.c"), "a@b.c");
  // A forward slash alone does not make a DOS path, so the word passes unchanged. A path on an
  // unmapped drive is also handed over as typed, not as an empty string.
  EXPECT_EQ(dos::map_argument("sub/file"), "sub/file");
  EXPECT_EQ(dos::map_argument("Q:\\x"), "Q:\\x");
}

TEST_F(RunTest, ArgumentsReachTheProgramLiterallyWithoutAShell) {
  // Only blanks split the tail, so $(touch pwned2) arrives as two arguments, printed on two lines.
  // The first word is a DOS path and is mapped: its directories are respelled, and all after the
  // last backslash is one missing file name, kept as it is.
  std::string tail =
      "/cARGS c:\\user\\guest\\f;touch${IFS}pwned1 $(touch pwned2) `touch pwned3` a|b "
      "'q' $HOME >out.txt";
  // ARGS ends by copying standard input; NUL gives it an immediate end, where otherwise it would
  // read from the input of the test run.
  EXPECT_EQ(dos::run_command_tail(tail + " <NUL"), 0);
  EXPECT_EQ(out(), t.host("User/Guest/f;touch${IFS}pwned1") +
                       "\n$(touch\npwned2)\n`touch\npwned3`\na|b\n'q'\n$HOME\n");
  for (const char* f : {"pwned1", "pwned2", "pwned3", "News/pwned1", "News/pwned2", "News/pwned3"})
    EXPECT_NE(::access(t.host(f).c_str(), F_OK), 0) << f;
}

TEST_F(RunTest, RedirectionAndExitStatus) {
  t.file("User/Guest/art.txt", "Path: x\r\n");
  EXPECT_EQ(dos::run_command_tail("/cRNEWS <C:\\USER\\GUEST\\ART.TXT >out.txt"), 3);
  EXPECT_EQ(out(), "Path: x\r\n");
  // OUT.TXT must append to the existing out.txt; a second file in the other case would leave the
  // first with one line only.
  EXPECT_EQ(dos::run_command_tail("/crnews.exe < c:\\user\\guest\\art.txt >> OUT.TXT"), 3);
  EXPECT_EQ(out(), "Path: x\r\nPath: x\r\n");
  // NUL is the device with or without a colon and in either case, so out.txt keeps its two lines
  // and no file called nul appears.
  EXPECT_EQ(dos::run_command_tail("/cARGS hidden <NUL: >nul"), 0);
  EXPECT_EQ(out(), "Path: x\r\nPath: x\r\n");
  EXPECT_NE(::access(t.host("News/nul").c_str(), F_OK), 0);
}

TEST_F(RunTest, ChildRunsInTheCurrentDirectoryWithDefaultSignals) {
  ASSERT_EQ(dos::change_dir("\\user\\guest"), 0);
  EXPECT_EQ(dos::run_command_tail("/cwhere >c:\\news\\out.txt"), 0);
  EXPECT_EQ(out(), t.host("User/Guest") + "\n");

  struct sigaction ign {
  }, old{};
  // An ignored signal stays ignored across exec, so the child has to restore the default before it
  // starts the program. Without that selfkill would end with 0; death by a signal is reported as
  // 128 plus its number.
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR1, &ign, &old);
  EXPECT_EQ(dos::run_command_tail("/cselfkill"), 128 + SIGUSR1);
  ::sigaction(SIGUSR1, &old, nullptr);
}

// An intake's own group and its standard error in a file: the group is its
// own (a hang-up of the caller's group misses it), terminal-stop signals
// are ignored there, and what it says lands in the file.
TEST_F(RunTest, OwnGroupAndStandardErrorFile) {
  // Field 5 of the stat line is the process group. Cutting at blanks works because the program
  // name, which comes earlier in the line, contains none.
  t.file("bin/groupinfo",
         "#!/bin/sh\n"
         "echo \"pid $$ pgid $(cut -d' ' -f5 /proc/$$/stat)\"\n"
         "grep '^SigIgn' /proc/$$/status\n"
         "echo 'to stderr' >&2\nexit 4\n",
         true);
  dos::RunOptions options;
  options.ownGroup = true;
  options.stderrPath = "c:\\news\\err.txt";
  EXPECT_EQ(dos::run_command_tail("/cgroupinfo >out.txt", options), 4);
  std::string said = out();
  std::size_t pid = said.find("pid ");
  std::size_t pgid = said.find(" pgid ");
  ASSERT_NE(pgid, std::string::npos) << said;
  // A group leader's pid equals its group. For "pid 41 pgid 41" the second mark is at 6, so the
  // pid is the 2 characters from 4 and the group the 2 from 12, up to the line feed at 14.
  EXPECT_EQ(said.substr(pid + 4, pgid - pid - 4),
            said.substr(pgid + 6, said.find('\n') - pgid - 6));
  // SIGTTOU is signal 22: bit 21 of the ignored set.
  std::size_t mask = said.find("SigIgn:");
  ASSERT_NE(mask, std::string::npos) << said;
  // Skips the 7 characters of the label; stoul passes over the blank space, reads the mask as
  // hexadecimal and stops at the line end.
  unsigned long ignored = std::stoul(said.substr(mask + 7), nullptr, 16);
  EXPECT_TRUE(ignored & (1ul << (SIGTTOU - 1))) << said;
  EXPECT_EQ(read_file(t.host("News/err.txt")), "to stderr\n");
}

// Counters at file level, because the handover functions below capture nothing.
int before = 0;
int after = 0;

TEST_F(RunTest, UnstartableProgramsGiveMinusOneAndHandoverWraps) {
  dos::set_terminal_handover([] { ++before; }, [] { ++after; });
  // These fail at different stages: parsing, lookup, opening a redirection, and exec. Only garbage
  // gets through the first three, so the handover is called for it alone, and the call afterwards
  // must follow even though the program never ran.
  for (const char* tail : {"/cmissing", "/cnoexec", "/cgarbage", "/cARGS <nofile", "/c", "/cQ:\\x",
                           "/cARGS >\\nodir\\out"}) {
    EXPECT_EQ(dos::run_command_tail(tail), -1) << tail;
  }
  EXPECT_EQ(before, 1);  // only the exec failure got as far as a child
  EXPECT_EQ(after, 1);
  EXPECT_EQ(dos::run_command_tail("/cwhere >NUL"), 0);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  // Removes the functions so that later commands run without them.
  dos::set_terminal_handover(nullptr, nullptr);
}

}  // namespace
