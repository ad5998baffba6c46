// Key scripts and key decoding: the text forms of keys onto DOS key codes.
#include <gtest/gtest.h>

#include "platform/kit/key_decode.h"
#include "platform/terminal/key_script.h"

namespace {

using Keys = std::vector<int>;

// Plain characters keep their own code, while keys without one carry a scan code in the high byte,
// so Up is 72 << 8 = 18432. Line ends in a script are dropped, so Enter has to be written as
// <Enter>, and "<<" stands for one literal '<'. Names match in any case.
TEST(KeyScript, ParsesCharactersAndNames) {
  struct Case {
    std::string script;
    Keys keys;
  } cases[] = {
      {"ab1 ", {'a', 'b', '1', ' '}},
      {"a\r\nb\n", {'a', 'b'}},
      {"<<x<<", {'<', 'x', '<'}},
      {"<Enter><esc><TAB><BackTab><backspace><Space>", {13, 27, 9, 15 << 8, 8, ' '}},
      {"<Ins><Del><Home><End><PgUp><PgDn>", {82 << 8, 83 << 8, 71 << 8, 79 << 8, 73 << 8, 81 << 8}},
      {"<Up><Down><Left><Right>", {72 << 8, 80 << 8, 75 << 8, 77 << 8}},
      {"<CtrlHome><CtrlEnd><CtrlPgUp><CtrlPgDn>", {119 << 8, 117 << 8, 132 << 8, 118 << 8}},
      {"<F1><f5><F10>", {59 << 8, 63 << 8, 68 << 8}},
      {"<Ctrl-A><ctrl-w><CTRL-Z>", {1, 23, 26}},
      {"\xC3\xBC\xE2\x95\x90", {0x81, 0xCD}},  // glyphs written as in the screen log
      {"\xFF\x80", {0xFF, 0x80}},              // other bytes stay bytes
      {"", {}},
      {">", {'>'}},
  };
  for (const Case& c : cases) {
    // Fresh for each script, so no keys or message from an earlier case can reach the checks.
    Keys keys;
    std::string err;
    EXPECT_TRUE(kit::parse_key_script(c.script, keys, err)) << c.script << ": " << err;
    EXPECT_EQ(keys, c.keys) << c.script;
  }
}

TEST(KeyScript, RejectsBadNames) {
  // Covers unknown names, a '<' that is never closed, an empty name, and function keys outside F1
  // to F10 or written with a leading zero.
  for (std::string bad : {"<Foo>", "ab<Enter", "<", "<F11>", "<F0>", "<Ctrl-1>", "<>", "<F01>"}) {
    Keys keys;
    std::string err;
    EXPECT_FALSE(kit::parse_key_script(bad, keys, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(KeyDecode, CursesNames) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"KEY_UP", 72 << 8},   {"KEY_DOWN", 80 << 8}, {"KEY_LEFT", 75 << 8},  {"KEY_RIGHT", 77 << 8},
      {"KEY_HOME", 71 << 8}, {"KEY_END", 79 << 8},  {"KEY_PPAGE", 73 << 8}, {"KEY_NPAGE", 81 << 8},
      {"KEY_IC", 82 << 8},   {"KEY_DC", 83 << 8},   {"KEY_BTAB", 15 << 8},  {"KEY_ENTER", 13},
      {"KEY_BACKSPACE", 8},  {"KEY_F(1)", 59 << 8}, {"KEY_F(10)", 68 << 8}, {"KEY_F(11)", 0},
      {"KEY_F(0)", 0},       {"kHOM5", 119 << 8},   {"kEND5", 117 << 8},    {"kPRV5", 132 << 8},
      {"kNXT5", 118 << 8},   {"KEY_MOUSE", 0},      {"KEY_F(x)", 0},
  };
  // 0 means the name maps to no key, as for KEY_F(11), one past the last function key with a code
  // here.
  for (const Case& c : cases) EXPECT_EQ(kit::key_from_curses_name(c.name), c.code) << c.name;
}

// A terminal description may name keys of any number: more digits than an
// int holds are no key, and are not added up past its range first.
TEST(KeyDecode, CursesFunctionKeyNumbersOfAnyLength) {
  // 4294967297 is 2^32 + 1: wrapped to 32 bits it would be 1 and pass for F1.
  const char* names[] = {"KEY_F(2147483648)", "KEY_F(99999999999999999999)", "KEY_F(4294967297)",
                         "KEY_F(001)", "KEY_F()"};
  for (const char* name : names) EXPECT_EQ(kit::key_from_curses_name(name), 0) << name;
  // One leading zero is accepted here, unlike <F01> in a key script: 7 gives scan code 58 + 7 =
  // 65.
  EXPECT_EQ(kit::key_from_curses_name("KEY_F(07)"), 65 << 8);
}

TEST(KeyDecode, EscapeSequencesAndCharacters) {
  // The sequences are passed without their leading escape character.
  EXPECT_EQ(kit::key_from_escape_sequence("[A"), 72 << 8);
  EXPECT_EQ(kit::key_from_escape_sequence("OP"), 59 << 8);
  EXPECT_EQ(kit::key_from_escape_sequence("[21~"), 68 << 8);
  // The 5 after the semicolon is the Ctrl modifier, so this matches kNXT5 above.
  EXPECT_EQ(kit::key_from_escape_sequence("[6;5~"), 118 << 8);
  EXPECT_EQ(kit::key_from_escape_sequence("[99~"), 0);
  EXPECT_EQ(kit::key_from_char(127), 8);
  EXPECT_EQ(kit::key_from_char('\n'), 13);
  EXPECT_EQ(kit::key_from_char('\r'), 13);
  EXPECT_EQ(kit::key_from_char(3), 3);
  // Characters beyond ASCII come back as their code page 437 byte.
  EXPECT_EQ(kit::key_from_char(U'\u00E4'), 0x84);
  EXPECT_EQ(kit::key_from_char(U'\u2550'), 0xCD);
  // A character with no code page 437 byte gives -1, whereas an unknown escape sequence gives 0.
  EXPECT_EQ(kit::key_from_char(U'\u4E00'), -1);
}

}  // namespace
