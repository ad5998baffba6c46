// Key codes as the DOS keyboard routine gives them.
#pragma once

namespace kit {

// An ordinary key is its character code; an extended key is its scan code
// shifted left by 8.
enum Key : int {
  kBackspace = 8,
  kTab = 9,
  // Repaints the whole screen; the terminal part takes it, no screen sees it.
  kCtrlL = 12,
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

}  // namespace kit
