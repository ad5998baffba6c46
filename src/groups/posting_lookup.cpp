// Handing group records from the table to the posting steps.
#include "groups/posting_lookup.h"

#include "groups/group_table.h"

namespace {

// Copies the matching record out of the shared table. Any nonzero lookup result gives -1 and
// leaves `record` and `byAlias` untouched.
int find_for_posting(const std::string& name, PostingGroup& record, bool& byAlias) {
  GroupTable& table = group_table();
  if (table.find_group(name, true) != 0)
    return -1;
  byAlias = table.found_by_alias();
  dbase::Table& t = table.table();
  record.grpName = t.text(table.fGrpName);
  record.alias = t.text(table.fAlias);
  for (int i = 0; i < 8; ++i) {
    // The table's field arrays are used from index 1, the record's from 0: group[0] takes
    // fGroup[1] and group[7] takes fGroup[8].
    record.group[i] = t.text(table.fGroup[i + 1]);
    record.ask[i] = t.text(table.fAsk[i + 1]);
  }
  record.post = t.text(table.fPost);
  record.mod = t.text(table.fMod);
  record.sig = t.text(table.fSig);
  record.warn = t.text(table.fWarn);
  record.dist = t.text(table.fDist);
  return 0;
}

}  // namespace

GroupFinder posting_group_finder() {
  return find_for_posting;
}
