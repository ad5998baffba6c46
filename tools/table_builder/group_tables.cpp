// Placeholder until the table writer lands.
#include "table_builder/group_tables.h"

namespace tables {

int write_group_tables(const std::string&, const std::vector<GroupSpec>&, const TableOptions&,
                       std::string& err) {
  err = "not built yet";
  return -1;
}

bool parse_group_description(std::string_view, std::vector<GroupSpec>&, TableOptions&,
                             std::string& err) {
  err = "not built yet";
  return false;
}

}  // namespace tables
