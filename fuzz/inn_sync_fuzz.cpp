// Fuzz target: an active file through the INN sync into the group table, and
// the table read back by the reader's own group table: every group written
// is found under its name, every alias under the alias, each with the record
// it was written with.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_site.h"
#include "groups/group_table.h"
#include "inn/active_file.h"
#include "inn/group_sync.h"
#include "table_builder/group_tables.h"

namespace {

// The record the table finds for `name`: its GRP_NAME and HIGH_NUM.
bool found_as(GroupTable& table, const std::string& name, const tables::GroupSpec& row,
              bool byAlias) {
  if (table.find_group(name, true) != 0 || table.found_by_alias() != byAlias)
    return false;
  return table.text(table.fGrpName, 81) == row.name && table.number(table.fHighNum) == row.highNum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  ::mkdir(fuzzsite::host_path("bin").c_str(), 0755);
  group_table().set_paths("c:\\bin");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  inn::SyncInput in;
  in.dosSpool = "N:\\";
  std::vector<std::string> warnings;
  in.active = inn::parse_active(text, warnings);
  std::vector<tables::GroupSpec> rows = inn::build_group_specs(in, warnings);
  std::string err;
  if (tables::write_group_tables(fuzzsite::host_path("bin"), rows, {}, err) != 0)
    __builtin_trap();  // every row kept fits the table
  GroupTable& table = group_table();
  for (const auto& row : rows) {
    if (!found_as(table, row.name, row, false))
      __builtin_trap();
    if (!row.alias.empty() && !found_as(table, row.alias, row, true))
      __builtin_trap();
  }
  table.close();
  return 0;
}
