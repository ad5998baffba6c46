// The caller's personal settings and their file usertp.cfg (508 bytes).
#pragma once

#include <cstdint>
#include <string>

#include "frame/header_keywords.h"

struct UserSetup {
  int16_t subjectCompareLength = 57;  // 2..57
  int16_t sortType = 0;               // a SortMode value
  HeaderKeywords keywords;

  // Reads userDir + "\usertp.cfg"; a missing file leaves the defaults, a short
  // one leaves the fields it does not reach at their defaults. Out-of-range
  // values are corrected.
  void load(const std::string& userDir);
  // Asks " Write user config file (Y/N) ? "; -1 when the file was written, 0
  // otherwise.
  int save(const std::string& userDir);
  // Writes the 508 bytes without asking: 0, or -1 when the file cannot be
  // created.
  int write_file(const std::string& userDir) const;
};
