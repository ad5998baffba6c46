// Drop files as BBS packages write them: each kind told apart by its name in
// any case or by what it holds, the caller's fields from the lines of the
// public layouts, and a clear message naming the file and the line for a
// short or damaged file.
#include "frame/drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/command_line.h"
#include "support/dos_host_tree.h"

using namespace std::string_literals;

namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// DOOR32.SYS: telnet, a socket handle, the caller "Rosa Marina Otter" known
// as "Sea Otter", level 50, 45 minutes, ANSI, node 3.
std::vector<std::string> door32() {
  return {"2",  "6", "115200", "Mystic 1.12 A47", "17", "Rosa Marina Otter", "Sea Otter", "50",
          "45", "1", "3"};
}

// DOOR.SYS in its 52-line form: node 2, "Jane Q. Public" known as "Kelp
// Forest", level 30, 5400 seconds and 90 minutes left.
std::vector<std::string> door_sys_52() {
  return {"COM1:",
          "57600",
          "8",
          "2",
          "57600",
          "Y",
          "Y",
          "Y",
          "Y",
          "Jane Q. Public",
          "Monterey, CA",
          "831-555-0100",
          "831-555-0101",
          "NOPE",
          "30",
          "12",
          "01/02/26",
          "5400",
          "90",
          "GR",
          "25",
          "N",
          "1,2,3,4,5,6,7",
          "1",
          "01/01/99",
          "7",
          "Z",
          "0",
          "0",
          "0",
          "999999",
          "04/01/80",
          "X:\\MAIN\\",
          "X:\\GEN\\",
          "Sysop",
          "Kelp Forest",
          "00:05",
          "Y",
          "Y",
          "Y",
          "7",
          "10",
          "07/07/90",
          "12:00",
          "12:00",
          "9999",
          "0",
          "0",
          "0",
          "None",
          "0",
          "0"};
}

// The older 31-line DOOR.SYS: no alias line.
std::vector<std::string> door_sys_31() {
  std::vector<std::string> lines = door_sys_52();
  lines.resize(31);
  lines[9] = "John Smith";
  return lines;
}

// DORINFO1.DEF: the caller's first and last name on lines 7 and 8, level 60,
// 30 minutes.
std::vector<std::string> dorinfo() {
  return {"TIDE BBS", "Sysop", "Name", "COM1", "38400 BAUD,N,8,1", "0", "WALTER", "HINZ", "Hamburg",
          "1",        "60",    "30",   "-1"};
}

// Counts lines from 1, as the messages do; line must lie between 1 and the number of lines, since
// nothing checks it. The list is taken by value, so calls can be nested to damage two lines of one
// copy.
std::vector<std::string> with(std::vector<std::string> lines, std::size_t line,
                              const std::string& text) {
  lines[line - 1] = text;
  return lines;
}

// Meant for a count no larger than the list: a larger one would add empty lines instead of
// cutting.
std::vector<std::string> first(std::vector<std::string> lines, std::size_t count) {
  lines.resize(count);
  return lines;
}

// Parses each sample and then builds the user from it, as the two steps share the DropCaller. The
// alias wins as login name; an empty or all-blank alias falls back to the real name, with blanks
// turned into underscores. DORINFO1.DEF holds no node line, so the node comes from the digit in
// the file name: DORINFO2.DEF gives 2, while info.def gives 0.
TEST(DropFile, EachKindGivesTheCaller) {
  struct Case {
    std::string path;
    std::string bytes;
    std::string login, realName;
    int level;
    long seconds;
    int node;
  } cases[] = {
      {"/srv/bbs/node3/DOOR32.SYS", crlf(door32()), "Sea_Otter", "Rosa Marina Otter", 50, 2700, 3},
      {"c:\\drop\\door32.sys", crlf(with(door32(), 7, "")), "Rosa_Marina_Otter",
       "Rosa Marina Otter", 50, 2700, 3},
      {"/srv/bbs/node2/DOOR.SYS", crlf(door_sys_52()), "Kelp_Forest", "Jane Q. Public", 30, 5400,
       2},
      {"DOOR.SYS", crlf(with(door_sys_52(), 36, "  ")), "Jane_Q._Public", "Jane Q. Public", 30,
       5400, 2},
      // The minutes where the seconds are not given.
      {"DOOR.SYS", crlf(with(door_sys_52(), 18, "")), "Kelp_Forest", "Jane Q. Public", 30, 5400, 2},
      {"Door.Sys", crlf(door_sys_31()), "John_Smith", "John Smith", 30, 5400, 2},
      {"/tmp/DORINFO2.DEF", crlf(dorinfo()), "WALTER_HINZ", "WALTER HINZ", 60, 1800, 2},
      {"dorinfo1.def", crlf(with(dorinfo(), 8, "")), "WALTER", "WALTER", 60, 1800, 1},
      // Other names: told apart by what they hold (and a Ctrl-Z ends the data).
      {"/srv/bbs/caller.drop", crlf(door32()) + "\x1a", "Sea_Otter", "Rosa Marina Otter", 50, 2700,
       3},
      {"node2.txt", crlf(door_sys_52()), "Kelp_Forest", "Jane Q. Public", 30, 5400, 2},
      {"info.def", crlf(dorinfo()), "WALTER_HINZ", "WALTER HINZ", 60, 1800, 0},
  };
  std::string lf = crlf(door32());
  // Each pass searches again from the start and erases one CR, until none is left and only the
  // line feeds part the lines.
  for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DropCaller caller;
    std::string message;
    // A failed parse ends the test here, as the checks below would only compare fields that were
    // not filled.
    ASSERT_EQ(parse_drop_file(c.path, c.bytes, caller, message), 0) << message;
    UserIdentity user;
    // The argument list has the shape main() gets, with the path fourth and no user group after
    // it; that is why group 1 is expected below.
    char* argv[] = {const_cast<char*>("tidepool"), const_cast<char*>("c:\\tp.cfg"),
                    const_cast<char*>("--drop"), const_cast<char*>(c.path.c_str())};
    fill_identity_from_drop(4, argv, caller, user);
    EXPECT_EQ(user.loginName, c.login);
    // An empty answer means the name is accepted.
    EXPECT_EQ(check_login_name(user.loginName), "");
    EXPECT_EQ(user.realName, c.realName);
    EXPECT_EQ(user.accessLevel, c.level);
    EXPECT_EQ(user.userGroup, 1);
    EXPECT_EQ(caller.secondsLeft, c.seconds);
    EXPECT_EQ(user.node, c.node);
  }
  DropCaller caller;
  std::string message;
  // Line feeds alone end lines too.
  ASSERT_EQ(parse_drop_file("DOOR32.SYS", lf, caller, message), 0) << message;
  EXPECT_EQ(caller.alias, "Sea Otter");
}

TEST(DropFile, ShortAndDamagedFilesNameTheFileAndTheLine) {
  struct Case {
    std::string path;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"/srv/bbs/node3/DOOR32.SYS", crlf(first(door32(), 8)),
       "!!! DROP FILE /srv/bbs/node3/DOOR32.SYS LINE 9: MISSING (THE FILE ENDS AFTER LINE 8) !!!"},
      {"DOOR32.SYS", "", "!!! DROP FILE DOOR32.SYS LINE 1: MISSING (THE FILE IS EMPTY) !!!"},
      {"DOOR32.SYS", crlf(with(door32(), 8, "fifty")),
       "!!! DROP FILE DOOR32.SYS LINE 8: NO NUMBER (SECURITY LEVEL) !!!"},
      {"DOOR32.SYS", crlf(with(door32(), 9, "-5")),
       "!!! DROP FILE DOOR32.SYS LINE 9: NO NUMBER (MINUTES LEFT) !!!"},
      {"DOOR32.SYS", crlf(with(with(door32(), 6, " "), 7, "")),
       "!!! DROP FILE DOOR32.SYS LINES 6 AND 7: NO USER NAME !!!"},
      {"c:\\drop\\DOOR.SYS", crlf(first(door_sys_52(), 40)),
       "!!! DROP FILE c:\\drop\\DOOR.SYS LINE 41: MISSING (A DOOR.SYS HAS 31 OR 52 LINES, THIS "
       "ONE 40) !!!"},
      {"DOOR.SYS", crlf(first(door_sys_52(), 20)),
       "!!! DROP FILE DOOR.SYS LINE 21: MISSING (THE FILE ENDS AFTER LINE 20) !!!"},
      {"DOOR.SYS", crlf(with(door_sys_52(), 15, "30x")),
       "!!! DROP FILE DOOR.SYS LINE 15: NO NUMBER (SECURITY LEVEL) !!!"},
      {"DOOR.SYS", crlf(with(with(door_sys_52(), 18, "soon"), 19, "")),
       "!!! DROP FILE DOOR.SYS LINE 18: NO NUMBER (SECONDS LEFT) !!!"},
      {"DOOR.SYS", crlf(with(door_sys_31(), 10, "")),
       "!!! DROP FILE DOOR.SYS LINE 10: NO USER NAME !!!"},
      {"DORINFO1.DEF", crlf(first(dorinfo(), 11)),
       "!!! DROP FILE DORINFO1.DEF LINE 12: MISSING (THE FILE ENDS AFTER LINE 11) !!!"},
      {"DORINFO1.DEF", crlf(with(dorinfo(), 11, "")),
       "!!! DROP FILE DORINFO1.DEF LINE 11: NO NUMBER (SECURITY LEVEL) !!!"},
      {"/srv/bbs/notes.txt", "Hello, sysop!\r\nThis is no drop file.\r\n",
       "!!! DROP FILE /srv/bbs/notes.txt IS NO DOOR32.SYS, DOOR.SYS OR DORINFO1.DEF !!!"},
      // A control character of the path is not sent to the terminal.
      {"/srv/\x1b[2Jx.txt", "",
       "!!! DROP FILE /srv/?[2Jx.txt IS NO DOOR32.SYS, DOOR.SYS OR DORINFO1.DEF !!!"},
  };
  for (const Case& c : cases) {
    DropCaller caller;
    std::string message;
    EXPECT_EQ(parse_drop_file(c.path, c.bytes, caller, message), -1) << c.message;
    EXPECT_EQ(message, c.message);
  }
}

// Blanks at the ends are dropped, and inside the name one character becomes one underscore, so two
// blanks give two. Control characters and those DOS reserves in file names are replaced as well.
// The names "." and ".." are replaced whole, but "..." stays, and so do bytes from 0x80 up.
TEST(DropFile, UserNamesBecomeUsableLoginNames) {
  struct Case {
    std::string name, login;
  } cases[] = {
      {"Sea Otter", "Sea_Otter"},
      {"  padded  name ", "padded__name"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there\x7f", "tab_here_"},
      {".", "_"},
      {"..", "__"},
      {"...", "..."},
      {"M\x81ller", "M\x81ller"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(login_from_name(c.name), c.login) << c.name;
    EXPECT_EQ(check_login_name(login_from_name(c.name)), "") << c.name;
  }
}

TEST(DropFile, ReadByHostOrDosPathAndArguments) {
  tptest::DosHostTree t("dropfile");
  t.dir("drop");
  t.file("drop/DOOR32.SYS", crlf(door32()));
  // With the tree's root mapped as C:, the lower-case DOS path below must reach the upper-case
  // DOOR32.SYS on the host.
  ASSERT_EQ(t.map("C=" + t.root()), 0);
  // The s suffix makes both entries std::string, as the loop needs one type for the braced list.
  for (const std::string& path : {t.host("drop/DOOR32.SYS"), "c:\\drop\\door32.sys"s}) {
    DropCaller caller;
    std::string message;
    ASSERT_EQ(read_drop_file(path, caller, message), 0) << path << ": " << message;
    EXPECT_EQ(caller.alias, "Sea Otter");
  }
  DropCaller caller;
  std::string message;
  // The tree holds only DOOR32.SYS, so a well-known name whose file is absent must be reported as
  // not found, not as empty.
  EXPECT_EQ(read_drop_file(t.host("drop/DOOR.SYS"), caller, message), -1);
  EXPECT_EQ(message, "!!! DROP FILE " + t.host("drop/DOOR.SYS") + " NOT FOUND !!!");
  // A directory is refused too; only the result is checked, not its message.
  EXPECT_EQ(read_drop_file(t.host("drop"), caller, message), -1);
  // One byte over the limit, under a name that tells no kind.
  t.file("drop/big", std::string(kMaxDropFileBytes + 1, 'x'));
  EXPECT_EQ(read_drop_file(t.host("drop/big"), caller, message), -1);
  EXPECT_EQ(message, "!!! DROP FILE " + t.host("drop/big") +
                         " IS NO DOOR32.SYS, DOOR.SYS OR DORINFO1.DEF !!!");

  // The user group after the file; nothing else may follow.
  struct Args {
    std::vector<const char*> argv;
    bool ok;
    // Looked at only where ok is true; the refused rows carry 0 as a filler.
    int group;
  } args[] = {
      {{"tidepool", "c:\\tp.cfg", "--drop", "DOOR.SYS"}, true, 1},
      {{"tidepool", "c:\\tp.cfg", "--drop", "DOOR.SYS", "7"}, true, 7},
      {{"tidepool", "c:\\tp.cfg", "--drop", "DOOR.SYS", "users"}, false, 0},
      {{"tidepool", "c:\\tp.cfg", "--drop"}, false, 0},
      {{"tidepool", "c:\\tp.cfg", "--drop", "DOOR.SYS", "7", "x"}, false, 0},
  };
  for (const Args& a : args) {
    std::vector<char*> argv;
    for (const char* s : a.argv) argv.push_back(const_cast<char*>(s));
    int argc = static_cast<int>(argv.size());
    // The form is recognised by --drop even when the rest is wrong; judging the rest is left to
    // check_drop_arguments, whose empty answer means accepted.
    ASSERT_TRUE(drop_form(argc, argv.data()));
    EXPECT_EQ(check_drop_arguments(argc, argv.data()).empty(), a.ok) << argc;
    if (a.ok) {
      UserIdentity user;
      // The caller is whatever the failed reads above left behind, which does no harm as only the
      // group, taken from the arguments, is checked.
      fill_identity_from_drop(argc, argv.data(), caller, user);
      EXPECT_EQ(user.userGroup, a.group);
    }
  }
}

}  // namespace
