// Writes the BBS's group table and its two name indexes from a group list.
#include "table_builder/group_tables.h"

#include <algorithm>

#include "table_builder/dbf_writer.h"
#include "table_builder/ndx_writer.h"
#include "table_builder/replace_file.h"
#include "table_builder/set_lock.h"

namespace tables {
namespace {

// Shared by the two name columns and the key length of their indexes, which have to agree.
constexpr int kNameLength = 80;

// The order here is the column order in the file.
std::vector<DbfColumn> all_fields() {
  std::vector<DbfColumn> f = {
      {"GRP_NAME", 'C', kNameLength, 0}, {"HIGH_NUM", 'N', 10, 0}, {"ALIAS", 'C', kNameLength, 0}};
  for (int i = 1; i <= 8; ++i) f.push_back({"ASK" + std::to_string(i), 'C', 30, 0});
  f.push_back({"DIR", 'C', 128, 0});
  f.push_back({"DIST", 'C', 40, 0});
  for (int i = 1; i <= 8; ++i) f.push_back({"GROUP" + std::to_string(i), 'C', 9, 0});
  f.push_back({"MOD", 'C', 120, 0});
  f.push_back({"POST", 'C', 9, 0});
  f.push_back({"READ", 'C', 9, 0});
  f.push_back({"SIG", 'C', 20, 0});
  f.push_back({"WARN", 'C', 128, 0});
  return f;
}

// Looks a column up by name, so one added to all_fields needs a branch here too; otherwise its
// value is empty in every record.
std::string value_of(const GroupSpec& g, const std::string& field) {
  if (field == "GRP_NAME")
    return g.name;
  if (field == "HIGH_NUM")
    return std::to_string(g.highNum);
  if (field == "ALIAS")
    return g.alias;
  if (field == "DIR")
    return g.dir;
  if (field == "DIST")
    return g.dist;
  if (field == "MOD")
    return g.mod;
  if (field == "POST")
    return g.post;
  if (field == "READ")
    return g.read;
  if (field == "SIG")
    return g.sig;
  if (field == "WARN")
    return g.warn;
  // "ASK3" gives index 2. The digit is not checked, because the names come from all_fields, which
  // numbers them 1 to 8.
  if (field.rfind("ASK", 0) == 0)
    return g.ask[field[3] - '1'];
  if (field.rfind("GROUP", 0) == 0)
    return g.group[field[5] - '1'];
  return {};
}

bool omitted(const TableOptions& options, const std::string& field) {
  // Taken by value, so folding to upper case leaves the caller's options unchanged. A name that
  // matches no column has no effect.
  return std::any_of(options.omitFields.begin(), options.omitFields.end(), [&](std::string o) {
    for (char& c : o) {
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    }
    return o == field;
  });
}

std::string index_image(const std::string& expression, const std::vector<GroupSpec>& groups,
                        bool alias, std::string& err) {
  std::vector<NdxEntry> entries;
  entries.reserve(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    // Record numbers count from 1 in the order of groups, the order in which write_group_tables
    // lays out the records, so the two must stay in step. Groups marked deleted and those with an
    // empty alias get entries as well.
    entries.push_back({alias ? groups[i].alias : groups[i].name, static_cast<uint32_t>(i + 1)});
  }
  return ndx_image({expression, kNameLength, 0, false}, std::move(entries), err);
}

// Borrows both pointers; the image strings must outlive switch_files.
struct NewFile {
  const char* name;
  const std::string* data;
};

// All three written first, then renamed into place while the readers are
// held off, so that a reader opens either the old set or the new one.
int switch_files(const std::string& hostDir, const std::vector<NewFile>& files, std::string& err) {
  // Goes over the whole list, however far the work got, and returns -1 so that each failure can
  // end with "return discard()". err keeps the message set before.
  auto discard = [&] {
    for (const auto& f : files) discard_beside(hostDir + "/" + f.name);
    return -1;
  };
  // Done before the lock is taken, so readers wait only for the renames and not for the data to be
  // written. A failed write ends here with the old set still in place.
  for (const auto& f : files) {
    if (!write_beside(hostDir + "/" + f.name, *f.data, err))
      return discard();
  }
  ExclusiveSetLock lock(hostDir);
  if (!lock.locked()) {
    err = "cannot lock " + hostDir + "/" + kSetLockName;
    return discard();
  }
  for (const auto& f : files) {
    if (!move_into_place(hostDir + "/" + f.name, err))
      return discard();
  }
  return 0;
}

}  // namespace

int write_group_tables(const std::string& hostDir, const std::vector<GroupSpec>& groups,
                       const TableOptions& options, std::string& err) {
  std::vector<DbfColumn> fields;
  // Omitting a column affects the table alone: both indexes are built from groups and are written
  // even when GRP_NAME or ALIAS is left out.
  for (const auto& f : all_fields()) {
    if (!omitted(options, f.name))
      fields.push_back(f);
  }
  std::vector<DbfRecord> records;
  records.reserve(groups.size());
  for (const auto& g : groups) {
    DbfRecord r;
    r.deleted = g.deleted;
    // Values are matched to columns by position, so they follow the filtered fields and not
    // all_fields.
    for (const auto& f : fields) r.values.push_back(value_of(g, f.name));
    records.push_back(std::move(r));
  }
  // An empty image means failure, with the reason in err. All three images are complete in memory
  // before the first file is touched, so an error up to here leaves the directory as it was.
  std::string table = dbf_image(fields, records, today(), err);
  if (table.empty())
    return -1;
  std::string byName = index_image("GRP_NAME", groups, false, err);
  std::string byAlias = index_image("ALIAS", groups, true, err);
  if (byName.empty() || byAlias.empty())
    return -1;
  return switch_files(
      hostDir, {{"DIRSCAN.DBF", &table}, {"GRP_NAME.NDX", &byName}, {"ALIAS.NDX", &byAlias}}, err);
}

}  // namespace tables
