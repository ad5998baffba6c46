// Keys with the codes of the DOS keyboard routine, from the terminal or, in
// headless mode, from the key script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// An ordinary key is its character code; an extended key is its scan code
// shifted left by 8.
enum Key : int {
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kEsc = 27,
  kCtrlQ = 17,
  kCtrlW = 23,
  kCtrlY = 25,
  kShiftTab = 15 << 8,
  kF1 = 59 << 8,
  kF10 = 68 << 8,
  kHome = 71 << 8,
  kUp = 72 << 8,
  kPgUp = 73 << 8,
  kLeft = 75 << 8,
  kRight = 77 << 8,
  kEnd = 79 << 8,
  kDown = 80 << 8,
  kPgDn = 81 << 8,
  kIns = 82 << 8,
  kDel = 83 << 8,
  kCtrlEnd = 117 << 8,
  kCtrlPgDn = 118 << 8,
  kCtrlHome = 119 << 8,
  kCtrlPgUp = 132 << 8,
};

// Parses a key script: each character one key, CR and LF skipped, "<<" a
// literal "<", "<Name>" a named key (any case). False with a message on a bad
// name or an unclosed "<".
bool parse_key_script(std::string_view script, std::vector<int>& keys, std::string& err);

// Waits for one key, without echo. In headless mode the next key of the
// script; when the script is used up the process ends with status 3 after
// "key script exhausted" on standard error. Before the screen is up on a
// terminal the key comes from the console; when standard input is not a
// terminal and is at its end, it returns 0 at once.
int get_key();

}  // namespace kit
