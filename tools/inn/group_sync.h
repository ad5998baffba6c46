// Builds the BBS's group table from INN's active file and writes it beside
// the old one, renaming the three files into place together.
#pragma once

#include <string>
#include <vector>

#include "inn/active_file.h"
#include "inn/bridge_config.h"
#include "inn/group_rules.h"
#include "inn/moderators_file.h"
#include "table_builder/group_tables.h"

namespace inn {

struct SyncInput {
  std::vector<ActiveGroup> active;
  std::vector<ModeratorRule> moderators;
  std::vector<GroupRule> rules;
  std::string spool;     // host path of the tradspool root
  std::string dosSpool;  // its DOS path
};

// The level that no caller reaches, for groups INN takes no local posts in.
inline constexpr const char* kNoPostLevel = "999999999";

// One record per group the reader can use, in the order of the active file.
// Junk groups ("j") and aliases ("=") get no record of their own: an alias
// becomes the ALIAS of the group it names. INN's own groups (control, junk,
// to) are left out unless a rules line names them. Groups the table cannot
// hold are left out with a line in warnings.
std::vector<tables::GroupSpec> build_group_specs(const SyncInput& input,
                                                 std::vector<std::string>& warnings);

// Reads INN's files named in config and writes DIRSCAN.DBF, GRP_NAME.NDX and
// ALIAS.NDX into config.tables, all under the writers' lock, so that two
// syncs never write at once. Returns 0, or -1 with err (nothing replaced).
int sync_group_tables(const BridgeConfig& config, std::vector<std::string>& warnings,
                      std::string& err);

}  // namespace inn
