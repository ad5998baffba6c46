// What a VT terminal emulator (pyte) shows for a byte stream of the ANSI-BBS
// backend, read as CP437.
#pragma once

#include <string>
#include <vector>

#include "support/tmux_session.h"  // tools_required

namespace tptest {

struct PyteScreen {
  std::string cursor;              // "cursor R C" or "cursor hidden"
  std::vector<std::string> rows;   // 25 rows of 80 characters, UTF-8
  std::vector<std::string> attrs;  // 25 rows of 80 two-digit DOS attributes
};

bool pyte_available();

// The screens after the stream's first `offsets[i]` bytes.
std::vector<PyteScreen> pyte_screens(const std::string& stream, const std::vector<size_t>& offsets);

}  // namespace tptest

// Skips the test when pyte is missing, or fails it when tools are required.
#define TPTEST_REQUIRE_PYTE()                                 \
  do {                                                        \
    if (!::tptest::pyte_available()) {                        \
      if (::tptest::tools_required())                         \
        FAIL() << "pyte is not installed (python3-pyte)";     \
      GTEST_SKIP() << "pyte is not installed (python3-pyte)"; \
    }                                                         \
  } while (0)
