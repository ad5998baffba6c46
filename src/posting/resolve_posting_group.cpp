// Resolving the group a posting goes to.
#include "posting/resolve_posting_group.h"

#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"

// Normalizes a group name, looks it up through the caller's finder and returns the table's own
// name and signature, or shows a box and fails.
std::string posting_lookup_name(const std::string& name) {
  std::string key = dos::lower_ascii(name);
  strip_leading_spaces(key);
  // The limit is one more than the length kept, so size + 1 drops trailing blanks without cutting
  // text.
  trim_to(key, static_cast<int>(key.size()) + 1);
  return key;
}

void show_group_not_in_database() {
  MessageBox::show("!!! GROUP NOT IN DATABASE !!!");
}

int resolve_posting_group(const std::string& name, const GroupFinder& find, ResolvedGroup& out) {
  // Filled locally, so a failed lookup leaves `out` untouched.
  ResolvedGroup resolved;
  bool byAlias = false;
  if (find(posting_lookup_name(name), resolved.record, byAlias) != 0) {
    show_group_not_in_database();
    return -1;
  }
  // The record's name replaces the one passed in, whatever `byAlias` says.
  resolved.name = resolved.record.grpName;
  resolved.sig = resolved.record.sig;
  trim_to(resolved.sig, 20);
  trim_to(resolved.name, 120);
  out = resolved;
  return 0;
}
