// Drawing on the kit's cell model in-process with keys from a list: the
// kit's own key source, no terminal part involved.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"

namespace tptest {

// The CP437 text of `len` cells from (row, col).
inline std::string cells(int row, int col, int len) {
  return kit::row_text(row).substr(col, len);
}

inline unsigned char attr_at(int row, int col) {
  return kit::screen().cells[row][col].attr;
}

namespace detail {
inline std::vector<int>& listed_keys() {
  static std::vector<int> keys;
  return keys;
}
inline std::size_t& next_listed() {
  static std::size_t next = 0;
  return next;
}
// Esc once the list is used up, so that no test waits for a key.
inline int listed_key() {
  std::vector<int>& keys = listed_keys();
  return next_listed() < keys.size() ? keys[next_listed()++] : kit::kEsc;
}
}  // namespace detail

// Blank screen, cursor home, and these keys as the only input.
inline void reset(std::vector<int> keys = {}) {
  kit::clear_screen(7);
  kit::set_cursor(0, 0);
  detail::listed_keys() = std::move(keys);
  detail::next_listed() = 0;
  kit::set_key_source(detail::listed_key);
}

// Keys for a plain text.
inline std::vector<int> typed(const std::string& text) {
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

}  // namespace tptest
