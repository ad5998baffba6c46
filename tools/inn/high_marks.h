// After a post: the high-water marks of the groups INN filed it in, raised
// in their records in place, so that a post costs the same whatever the
// size of the table (the full sync stays for cron).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inn {

struct GroupMark {
  std::string group;
  long number = 0;
};

// The groups and numbers of an Xref value ("host group:number ..."); pairs
// that are not a name and a number in 32 bits are passed over.
std::vector<GroupMark> marks_in_xref(std::string_view xref);

// Raises HIGH_NUM of each group's record in DIRSCAN.DBF (found through
// GRP_NAME.NDX) to its number where it is lower, under the writers' lock and,
// for the writes, the readers' lock. A group without a record is no fault:
// the table does not carry it, or the next sync brings it. Returns 0, or -1
// with a message in err.
int raise_high_marks(const std::string& tablesDir, const std::vector<GroupMark>& marks,
                     std::string& err);

}  // namespace inn
