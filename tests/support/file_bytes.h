// The bytes of the files tests write for the reader: CR LF line ends,
// little-endian numbers and the caller's usertp.cfg.
#pragma once

#include <string>
#include <vector>

namespace tptest {

// LF line ends as CR LF.
std::string crlf(const std::string& text);
// Two bytes, low byte first.
std::string le16(int value);
// The number of line ends in a text.
int count_lines(const std::string& text);
// usertp.cfg: compare length and sort type (16 bits each), then the twelve
// 42-byte keyword slots filled from `keywords` (NUL after each).
std::string usertp_cfg(int compareLength, int sortType, const std::vector<std::string>& keywords);

}  // namespace tptest
