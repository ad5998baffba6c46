// Small helpers for tests that draw on the kit's cell model.
#pragma once

#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/screen.h"

namespace kittest {

// The CP437 text of `len` cells from (row, col).
inline std::string cells(int row, int col, int len) {
  return kit::row_text(row).substr(col, len);
}

inline unsigned char attr_at(int row, int col) {
  return kit::screen().cells[row][col].attr;
}

// Blank screen, cursor home, and these keys as the only input.
inline void reset(std::vector<int> keys = {}) {
  kit::clear_screen(7);
  kit::set_cursor(0, 0);
  kit::set_script_keys(std::move(keys));
}

// Keys for a plain text.
inline std::vector<int> typed(const std::string& text) {
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

}  // namespace kittest
