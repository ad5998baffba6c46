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

// Looks the name up (blanks around it and capitals do not matter): 0 with
// `out` filled, or -1 after "!!! GROUP NOT IN DATABASE !!!" was shown for a
// name in neither index (a typing slip: the caller goes back to the list).
int resolve_posting_group(const std::string& name, const GroupFinder& find, ResolvedGroup& out);

// The lookup name: leading and trailing blanks dropped, lower case.
std::string posting_lookup_name(const std::string& name);

// The box for a group that the table does not hold.
void show_group_not_in_database();
