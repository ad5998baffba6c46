// Key decoding tables: curses names and terminal escape sequences onto the
// codes of the DOS keyboard routine.
#include "platform/kit/key_decode.h"

#include "platform/kit/cp437.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {

// Translates terminal input, given as a curses name, as the bytes after ESC or as a code point,
// into DOS key codes. The two name and sequence lookups walk a constant table from the top and
// return 0, a code no entry carries, when nothing matches. Nothing is kept between calls, so the
// functions can be used in any order.
struct Mapping {
  std::string_view from;
  int code;
};

constexpr Mapping kCursesNames[] = {
    {"KEY_UP", kUp},
    {"KEY_DOWN", kDown},
    {"KEY_LEFT", kLeft},
    {"KEY_RIGHT", kRight},
    {"KEY_HOME", kHome},
    {"KEY_END", kEnd},
    {"KEY_PPAGE", kPgUp},
    {"KEY_NPAGE", kPgDn},
    {"KEY_IC", kIns},
    {"KEY_DC", kDel},
    {"KEY_BTAB", kShiftTab},
    {"KEY_ENTER", kEnter},
    {"KEY_BACKSPACE", kBackspace},
    // The keypad's corners, and the names some terminals use for Home/End.
    {"KEY_A1", kHome},
    {"KEY_A3", kPgUp},
    {"KEY_C1", kEnd},
    {"KEY_C3", kPgDn},
    {"KEY_FIND", kHome},
    {"KEY_SELECT", kEnd},
    {"KEY_LL", kEnd},
    // Extended names of the control-modified keys.
    {"kHOM5", kCtrlHome},
    {"kEND5", kCtrlEnd},
    {"kPRV5", kCtrlPgUp},
    {"kNXT5", kCtrlPgDn},
};

// Function keys without a constant in keys.h are written out as scan codes: F1 is 59, so F2 is 60
// << 8 and F9 is 67 << 8. The whole sequence has to match, so a short entry cannot hide a longer
// one.
constexpr Mapping kSequences[] = {
    {"[A", kUp},          {"[B", kDown},        {"[C", kRight},      {"[D", kLeft},
    {"OA", kUp},          {"OB", kDown},        {"OC", kRight},      {"OD", kLeft},
    {"[H", kHome},        {"[F", kEnd},         {"OH", kHome},       {"OF", kEnd},
    {"[1~", kHome},       {"[4~", kEnd},        {"[7~", kHome},      {"[8~", kEnd},
    {"[2~", kIns},        {"[3~", kDel},        {"[5~", kPgUp},      {"[6~", kPgDn},
    {"[Z", kShiftTab},    {"[1;5H", kCtrlHome}, {"[1;5F", kCtrlEnd}, {"[5;5~", kCtrlPgUp},
    {"[6;5~", kCtrlPgDn}, {"OP", kF1},          {"OQ", 60 << 8},     {"OR", 61 << 8},
    {"OS", 62 << 8},      {"[11~", kF1},        {"[12~", 60 << 8},   {"[13~", 61 << 8},
    {"[14~", 62 << 8},    {"[15~", 63 << 8},    {"[17~", 64 << 8},   {"[18~", 65 << 8},
    {"[19~", 66 << 8},    {"[20~", 67 << 8},    {"[21~", kF10},
};

}  // namespace

int key_from_curses_name(std::string_view name) {
  for (const Mapping& m : kCursesNames) {
    if (m.from == name)
      return m.code;
  }
  // "KEY_F(n)": F1 to F10 only, the DOS routine knows no more.
  if (name.size() >= 8 && name.substr(0, 6) == "KEY_F(" && name.back() == ')') {
    std::string_view digits = name.substr(6, name.size() - 7);
    // Two digits at most, counted before they are added up.
    if (digits.size() > 2)
      return 0;
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9')
        return 0;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 10)
      return (58 + n) << 8;
  }
  return 0;
}

int key_from_escape_sequence(std::string_view seq) {
  for (const Mapping& m : kSequences) {
    if (m.from == seq)
      return m.code;
  }
  return 0;
}

int key_from_char(char32_t ch) {
  // Tested before the ASCII range below, which would otherwise hand back 127 itself.
  if (ch == 127)
    return kBackspace;
  if (ch == '\n')
    return kEnter;
  if (ch < 128)
    return static_cast<int>(ch);
  return unicode_to_cp437(ch);
}

}  // namespace kit
