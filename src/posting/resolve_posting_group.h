// Turning a group name (as typed, or from a list entry) into the table's
// name and signature.
#pragma once

#include <string>

#include "posting/posting_group.h"

struct ResolvedGroup {
  std::string name;  // GRP_NAME, at most 119 characters
  std::string sig;   // SIG, at most 19 characters
  PostingGroup record;
};

// Looks the name up (blanks around it and capitals do not matter). A name in
// neither index shows "!!! GROUP NOT IN DATABASE !!!" and ends the reader
// with -1.
ResolvedGroup resolve_posting_group(const std::string& name, const GroupFinder& find);

// The lookup name: leading and trailing blanks dropped, lower case.
std::string posting_lookup_name(const std::string& name);

// Ends the reader for a group that the table does not hold.
[[noreturn]] void group_not_in_database();
