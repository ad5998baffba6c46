// One line of a group's overview (OVER or XOVER): the fields the article
// list needs and how long the article is where a spool keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nntp {

struct OverviewEntry {
  int32_t number = 0;
  std::string subject;
  std::string from;
  long bytes = 0;  // as the server counts it, with CR LF line ends
  long lines = 0;  // body lines
  // Header lines the article has at least: Path and Newsgroups, and each
  // header the overview shows with a value.
  int headerLines = 0;

  // The length with plain line ends: the server's count less one byte for
  // each line the article is known to have.
  long plain_length() const;
};

// 0, or -1 when the line is no overview line.
int parse_overview_line(std::string_view line, OverviewEntry& out);

}  // namespace nntp
