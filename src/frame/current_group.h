// The group that is open, shared by the list screens and posting.
#pragma once

#include <cstdint>
#include <string>

struct CurrentGroup {
  std::string name;   // GRP_NAME (or ALIAS when joined under it), upper case
  std::string alias;  // ALIAS, upper case
  int32_t readMark = 0;
  int index = 0;  // its GroupList index
};

CurrentGroup& current_group();

// The show-new switch: on (1) at start.
int16_t& show_new();
