// Writes the BBS's group table DIRSCAN.DBF with its indexes GRP_NAME.NDX and
// ALIAS.NDX, as a dBASE III writer would, from a list of groups or from a
// readable text description of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tables {

struct GroupSpec {
  std::string name;      // GRP_NAME
  std::string alias;     // ALIAS, may be empty
  long highNum = 0;      // HIGH_NUM
  std::string dir;       // DIR, e.g. "c:\news\comp"
  std::string read;      // READ, number text, empty: no limit
  std::string post;      // POST
  std::string group[8];  // GROUP1..GROUP8
  std::string ask[8];    // ASK1..ASK8
  std::string dist;      // DIST
  std::string mod;       // MOD
  std::string sig;       // SIG
  std::string warn;      // WARN
  bool deleted = false;  // record marked "*"
};

struct TableOptions {
  // Field names left out of the table (to make damaged sites).
  std::vector<std::string> omitFields;
};

// Writes DIRSCAN.DBF, GRP_NAME.NDX and ALIAS.NDX into the host directory.
// Returns 0, or -1 with a message in err.
int write_group_tables(const std::string& hostDir, const std::vector<GroupSpec>& groups,
                       const TableOptions& options, std::string& err);

// Parses the text description (see tools/table_builder/README.md).
bool parse_group_description(std::string_view text, std::vector<GroupSpec>& groups,
                             TableOptions& options, std::string& err);

}  // namespace tables
