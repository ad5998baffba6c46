// The nine configuration lines, their messages and the capacity checks.
#include "frame/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/command_line.h"

namespace {

// Feeds `data` as fgets would read it.
LineReader reader_over(const std::string& data) {
  // The position is held by a shared pointer because the reader may be copied; every copy then
  // goes on from the same place.
  auto pos = std::make_shared<std::size_t>(0);
  return [data, pos](char* buf, int size) {
    if (*pos >= data.size())
      return false;
    int n = 0;
    // One byte is kept for the closing zero, so a line longer than size - 1 comes in pieces over
    // several calls. A line end is stored and ends the piece.
    while (n < size - 1 && *pos < data.size()) {
      char c = data[(*pos)++];
      buf[n++] = c;
      if (c == '\n')
        break;
    }
    buf[n] = '\0';
    return true;
  };
}

// The order is that of the configuration file: index i is line i + 1, and the tests pick the line
// to replace by this index.
const char* kGood[9] = {"c:\\waffle\\system",
                        "c:\\tools\\view.exe",
                        "c:\\bin\\ed.exe",
                        "1",
                        "c:\\bin\\uue.exe",
                        "c:\\bin\\uud.exe",
                        "100",
                        "50",
                        "1000"};

// A replaced value of -1 leaves all lines good, and a count below 9 makes a file that ends early.
// Every line gets its line end here, so an empty text gives an empty line, not a missing one.
std::string lines_with(int replaced, const std::string& text, int count = 9) {
  std::string data;
  for (int i = 0; i < count; ++i) data += (i == replaced ? text : kGood[i]) + std::string("\n");
  return data;
}

TEST(ConfigFile, GoodFileFillsEveryField) {
  ReaderConfig c;
  std::string msg;
  ASSERT_EQ(parse_config(reader_over(lines_with(-1, "")), c, msg), 0) << msg;
  EXPECT_EQ(c.systemDir, "c:\\waffle\\system");
  // No line holds this directory; it is derived from the first one by putting bin in place of the
  // last part, system.
  EXPECT_EQ(c.binDir, "c:\\waffle\\bin");
  EXPECT_EQ(c.viewerCommand, "c:\\tools\\view.exe");
  EXPECT_EQ(c.editorCommand, "c:\\bin\\ed.exe");
  EXPECT_EQ(c.swapViewer, 1);
  EXPECT_EQ(c.uuencodeCommand, "c:\\bin\\uue.exe");
  EXPECT_EQ(c.uudecodeCommand, "c:\\bin\\uud.exe");
  EXPECT_EQ(c.maxGroups, 100);
  EXPECT_EQ(c.maxNewsPerPage, 50);
  EXPECT_EQ(c.maxNewsPerGroup, 1000);
}

// Each line is tried twice, once empty and once with the file ending just before it; both give the
// same message and -2.
TEST(ConfigFile, EmptyOrMissingLineGivesThatLinesMessage) {
  const char* messages[9] = {"!!! CONFIG FILE ERROR (SYSTEM PATH) !!!",
                             "!!! CONFIG FILE ERROR (VIEWNAME) !!!",
                             "!!! CONFIG FILE ERROR (EDITNAME) !!!",
                             "!!! CONFIG FILE ERROR (SWAP VIEWER) !!!",
                             "!!! CONFIG FILE ERROR (UUENCODE NAME) !!!",
                             "!!! CONFIG FILE ERROR (UUDECODE NAME) !!!",
                             "!!! CONFIG FILE ERROR (MAX GROUPS) !!!",
                             "!!! CONFIG FILE ERROR (MAX NEWS PER PAGE) !!!",
                             "!!! CONFIG FILE ERROR (MAX NEWS PER GROUP) !!!"};
  for (int line = 0; line < 9; ++line) {
    ReaderConfig c;
    std::string msg;
    EXPECT_EQ(parse_config(reader_over(lines_with(line, "")), c, msg), -2);
    EXPECT_EQ(msg, messages[line]) << "empty line " << line + 1;
    // Cleared so that the message of the first call can't satisfy the second check.
    msg.clear();
    EXPECT_EQ(parse_config(reader_over(lines_with(-1, "", line)), c, msg), -2);
    EXPECT_EQ(msg, messages[line]) << "file of " << line << " lines";
  }
}

// The last character of each line read is cut off without looking at it, and a line needs at least
// two characters. A final 7 is therefore refused, while a final 70 is read as 7.
TEST(ConfigFile, LineEndRules) {
  struct Case {
    std::string data;
    int result;
    std::string field;  // uudecodeCommand, or the message
  };
  std::string first5 = lines_with(-1, "", 5);
  const Case cases[] = {
      // A final single digit without its line end is too short.
      {lines_with(-1, "", 8) + "7", -2, "!!! CONFIG FILE ERROR (MAX NEWS PER GROUP) !!!"},
      {lines_with(-1, "", 8) + "70", 0, "c:\\bin\\uud.exe"},
      // The last character goes even when it is no line end.
      {first5 + "c:\\bin\\uud.exe", -2, "!!! CONFIG FILE ERROR (MAX GROUPS) !!!"},
      {first5 + "c:\\uud.exe\n100\n50\n100", 0, "c:\\uud.exe"},
      {lines_with(0, "waffle"), -2, "!!! CAN'T FIND WAFFLE BIN !!!"},
  };
  // A result of 0 compares the command, any other the message, so one column of the table serves
  // both.
  for (const Case& k : cases) {
    ReaderConfig c;
    std::string msg;
    EXPECT_EQ(parse_config(reader_over(k.data), c, msg), k.result) << k.data;
    EXPECT_EQ(k.result == 0 ? c.uudecodeCommand : msg, k.field) << k.data;
  }
}

TEST(ConfigFile, TrailingBackslashAndLongLinesSplit) {
  ReaderConfig c;
  std::string msg;
  ASSERT_EQ(parse_config(reader_over(lines_with(0, "c:\\waffle\\")), c, msg), 0);
  EXPECT_EQ(c.binDir, "c:\\waffle\\bin");

  // Line 1 holds 138 characters with its line end; its rest is line 2.
  std::string longFirst = "c:\\" + std::string(140, 'a');
  std::string data = longFirst + "\n";
  for (int i = 1; i < 9; ++i) data += kGood[i] + std::string("\n");
  ASSERT_EQ(parse_config(reader_over(data), c, msg), 0) << msg;
  EXPECT_EQ(c.systemDir, longFirst.substr(0, 137));
  EXPECT_EQ(c.viewerCommand, std::string(5, 'a'));  // the rest and its line end
  EXPECT_EQ(c.editorCommand, "c:\\tools\\view.exe");

  // Lines 2 to 9 hold 118.
  std::string longView(130, 'v');
  // Of 130 characters the first read takes 118 and keeps 117; the remaining 12 become the editor
  // command.
  ASSERT_EQ(parse_config(reader_over(lines_with(1, longView)), c, msg), 0) << msg;
  EXPECT_EQ(c.viewerCommand, longView.substr(0, 117));
  EXPECT_EQ(c.editorCommand, std::string(12, 'v'));
  EXPECT_EQ(c.swapViewer, 0);  // c:\bin\ed.exe read as a number
}

// Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
// and a text without digits gives 0. parse_config takes 0 and negative numbers without complaint;
// check_config_values refuses them.
TEST(ConfigFile, NumbersAreReadAsAtolDoes) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"  42", 42}, {"-7x", -7}, {"+3", 3}, {"abc", 0}, {"12 34", 12}};
  for (const Case& k : cases) {
    ReaderConfig c;
    std::string msg;
    // Index 6 is the line for the maximum number of groups.
    ASSERT_EQ(parse_config(reader_over(lines_with(6, k.text)), c, msg), 0);
    EXPECT_EQ(c.maxGroups, k.value) << k.text;
  }
  ReaderConfig c;
  std::string msg;
  // 65537 is 65536 + 1, so the low 16 bits hold 1.
  ASSERT_EQ(parse_config(reader_over(lines_with(3, "65537")), c, msg), 0);
  EXPECT_EQ(c.swapViewer, 1);  // cut to 16 bits
}

// The highest accepted values are 1007 groups, 703 articles a page and 16350 in a group, each
// tried together with the next higher one. A page may be as large as a group but not larger.
TEST(ConfigFile, CapacityBounds) {
  struct Case {
    int32_t groups, page, group;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {1007, 703, 16350, ""},
      {1008, 703, 16350, "!!! TOO MANY GROUPS WANTED !!!"},
      {1007, 704, 16350, "!!! TOO MANY NEWS / PAGE WANTED !!!"},
      {1007, 703, 16351, "!!! TOO MANY NEWS AT ALL WANTED !!!"},
      {10, 50, 50, ""},
      {10, 50, 49, "!!! NEWS / PAGE MUST BIGGER THAN NEWS AT ALL !!!"},
      // The first failing check wins, and huge values do not wrap.
      {2000000000, 2000000000, 2000000000, "!!! TOO MANY GROUPS WANTED !!!"},
      {10, 704, 1, "!!! TOO MANY NEWS / PAGE WANTED !!!"},
  };
  for (const Case& k : cases) {
    ReaderConfig c;
    // The fields are set directly, so values that can't come from a good file are tested without
    // the parser.
    c.maxGroups = k.groups;
    c.maxNewsPerPage = k.page;
    c.maxNewsPerGroup = k.group;
    std::string msg;
    // An empty message in the table stands for an accepted row, so the expected result follows
    // from its first character.
    EXPECT_EQ(check_capacities(c, msg), *k.message ? -2 : 0) << k.groups << "/" << k.page;
    EXPECT_EQ(msg, k.message);
  }
}

// Zero and negative capacities get the same messages as an empty line in the file. The last row
// shows that 1 is enough for all three.
TEST(ConfigFile, CapacityBelowOneIsThatLinesError) {
  struct Case {
    int32_t groups, page, group;
    const char* message;
  };
  const Case cases[] = {
      {0, 5, 5, "!!! CONFIG FILE ERROR (MAX GROUPS) !!!"},
      {5, -1, 5, "!!! CONFIG FILE ERROR (MAX NEWS PER PAGE) !!!"},
      {5, 5, 0, "!!! CONFIG FILE ERROR (MAX NEWS PER GROUP) !!!"},
      {1, 1, 1, ""},
  };
  for (const Case& k : cases) {
    ReaderConfig c;
    c.maxGroups = k.groups;
    c.maxNewsPerPage = k.page;
    c.maxNewsPerGroup = k.group;
    std::string msg;
    EXPECT_EQ(check_config_values(c, msg), *k.message ? -2 : 0);
    EXPECT_EQ(msg, k.message);
  }
}

// The count includes the program name, so 5 means that no real name was given and 7 that both
// parts were.
TEST(CommandLine, ArgumentCountsAndRealName) {
  char prog[] = "tidepool", cfg[] = "c:\\tp.cfg", login[] = "guest", grp[] = "3", acc[] = "20",
       first[] = "John", last[] = "Smith", extra[] = "x";
  // The array holds all the words on every call; with a count of 5, John is there but must not be
  // used, so the count alone decides what is read.
  char* argv[] = {prog, cfg, login, grp, acc, first, last, extra, nullptr};
  EXPECT_FALSE(argument_count_ok(4));
  EXPECT_FALSE(argument_count_ok(8));
  const char* names[] = {".. noname ..", "John", "John Smith"};
  for (int argc = 5; argc <= 7; ++argc) {
    ASSERT_TRUE(argument_count_ok(argc));
    UserIdentity u;
    fill_identity(argc, argv, u);
    // Counts 5, 6 and 7 pick names 0, 1 and 2.
    EXPECT_EQ(u.realName, names[argc - 5]);
    EXPECT_EQ(u.loginName, "guest");
    EXPECT_EQ(u.userGroup, 3);
    EXPECT_EQ(u.accessLevel, 20);
  }
}

// Each control character becomes one blank, so the escape and the tab can't reach the screen. The
// first name stays 9 characters long, the joining blank makes 10, and the 100 letters that follow
// are cut so that the whole has 79.
TEST(CommandLine, RealNameControlCharactersAndLength) {
  char prog[] = "tidepool", cfg[] = "c", login[] = "g", grp[] = "1", acc[] = "1";
  std::string first = "Jo\x1b[2Jhn\t";
  std::string last(100, 'z');
  char* argv[] = {prog, cfg, login, grp, acc, first.data(), last.data(), nullptr};
  std::string name = make_real_name(7, argv);
  EXPECT_EQ(name.size(), 79u);
  EXPECT_EQ(name.substr(0, 12), "Jo [2Jhn  zz");
}

// The function returns a message, and an empty one means that the name is accepted. Three dots are
// an ordinary name, while one or two stand for existing directories.
TEST(CommandLine, LoginNamesThatCannotBeADirectoryAreRefused) {
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "c:x", "a b", "a\tb", "a\x7f"}) {
    EXPECT_FALSE(check_login_name(bad).empty()) << bad;
  }
  for (const char* good : {"guest", "John.Smith", "...", "a-b_c"}) {
    EXPECT_TRUE(check_login_name(good).empty()) << good;
  }
}

}  // namespace
