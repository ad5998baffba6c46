// The table sync: INN's active, moderators and the sysop's rules into the
// BBS's group table.
#include "inn/group_sync.h"

#include <unistd.h>

#include <map>

#include "inn/spool_place.h"
#include "inn/text_lines.h"
#include "inn/writer_lock.h"

namespace inn {
namespace {

// Builds the rows of the group table from the active file, the moderators and the rules, then
// writes them out. Under one lock the sync loads its inputs into a SyncInput, turns ordinary
// groups into rows, and attaches aliases to the finished rows. A group or alias that does not fit
// the table costs a warning, while an input that cannot be read ends the sync before anything is
// written. The widths here are the limits that rows are checked against.
constexpr size_t kNameWidth = 80;  // GRP_NAME and ALIAS
constexpr size_t kDirWidth = 128;  // DIR
constexpr size_t kModWidth = 119;  // what the reader keeps of MOD's 120

// A submission address the table cannot hold whole would send posts to an
// address that does not exist: nobody posts there from the door.
void set_moderator(const SyncInput& in, const std::string& group, tables::GroupSpec& row,
                   std::vector<std::string>& warnings) {
  int line = 0;
  std::string address = moderator_for(in.moderators, group, line);
  // With no match the row stays, its MOD is blank and its post level is still the one from the
  // rule.
  if (address.empty()) {
    warnings.push_back("group " + group + ": moderated but no moderators line matches");
  } else if (address.size() > kModWidth) {
    warnings.push_back("group " + group + ": moderators line " + std::to_string(line) +
                       " gives a submission address longer than " + std::to_string(kModWidth) +
                       " characters, nobody posts to it from the door");
    row.post = kNoPostLevel;
  } else {
    row.mod = address;
  }
}

bool make_row(const SyncInput& in, const ActiveGroup& g, tables::GroupSpec& row,
              std::vector<std::string>& warnings) {
  // Returns false so that a caller can warn and give up the row in one statement.
  auto leave_out = [&](const std::string& why) {
    warnings.push_back("group " + g.name + ": " + why + ", left out");
    return false;
  };
  if (g.name.size() > kNameWidth)
    return leave_out("name longer than 80 characters");
  SpoolPlace place;
  std::string why;
  if (spool_place(in.spool, in.dosSpool, g.name, place, why) != 0)
    return leave_out(why);
  if (place.dosPath.size() > kDirWidth)
    return leave_out("directory longer than 128 characters");
  GroupRule rule = rule_for(in.rules, g.name);
  row.name = g.name;
  row.highNum = g.high;
  row.dir = place.dosPath;
  row.read = rule.read;
  // The flags n and x override the rule's post level, whatever the sysop wrote there.
  row.post = g.flag == 'n' || g.flag == 'x' ? kNoPostLevel : rule.post;
  row.dist = rule.dist;
  if (g.flag == 'm')
    set_moderator(in, g.name, row, warnings);
  return true;
}

void add_aliases(const SyncInput& in, std::vector<tables::GroupSpec>& rows,
                 std::vector<std::string>& warnings) {
  // Holds positions in rows, which stay valid because rows neither grows nor shrinks here.
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < rows.size(); ++i) byName[rows[i].name] = i;
  // Aliases are taken in the order of the active file. A row has room for one, so the first alias
  // for a group wins and later ones are left out with a warning. An alias of an alias finds no
  // record, since '=' entries get no row.
  for (const auto& g : in.active) {
    if (g.flag != '=')
      continue;
    auto it = byName.find(g.aliasTarget);
    std::string why;
    if (it == byName.end())
      why = "names " + g.aliasTarget + ", which has no record";
    else if (g.name.size() > kNameWidth)
      why = "name longer than 80 characters";
    else if (!rows[it->second].alias.empty())
      why = g.aliasTarget + " has an alias already";
    if (!why.empty()) {
      warnings.push_back("alias " + g.name + ": " + why + ", left out");
      continue;
    }
    rows[it->second].alias = g.name;
  }
}

// A path that is empty or does not exist gives empty text and success; a file that exists but
// cannot be read is still an error.
int read_optional(const std::string& path, std::string& text) {
  if (path.empty() || access(path.c_str(), F_OK) != 0) {
    text.clear();
    return 0;
  }
  return read_whole_file(path, text);
}

}  // namespace

std::vector<tables::GroupSpec> build_group_specs(const SyncInput& input,
                                                 std::vector<std::string>& warnings) {
  std::vector<tables::GroupSpec> rows;
  for (const auto& g : input.active) {
    if (g.flag == 'j' || g.flag == '=')
      continue;
    // A general pattern such as "*" does not bring in control or junk; a rule has to name them, as
    // "control.*" does.
    if (is_inn_own_group(g.name) && !rules_name(input.rules, g.name))
      continue;
    tables::GroupSpec row;
    if (make_row(input, g, row, warnings))
      rows.push_back(std::move(row));
  }
  // Runs after the loop because an alias may stand before its target in the active file.
  add_aliases(input, rows, warnings);
  return rows;
}

int sync_group_tables(const BridgeConfig& config, std::vector<std::string>& warnings,
                      std::string& err) {
  // INN's files are read under the lock too: a sync that read an older
  // active file must not write its marks over a newer one's.
  WriterLock lock(config.tables);
  if (!lock.locked()) {
    err = "cannot lock the tables in " + config.tables;
    return -1;
  }
  SyncInput in;
  in.spool = config.spool;
  in.dosSpool = config.dosSpool;
  std::string text;
  if (read_whole_file(config.active, text) != 0) {
    err = "cannot read " + config.active;
    return -1;
  }
  in.active = parse_active(text, warnings);
  if (read_optional(config.moderators, text) != 0) {
    err = "cannot read " + config.moderators;
    return -1;
  }
  in.moderators = parse_moderators(text);
  // Only an unset path means no rules. A path that is set must be readable, unlike the moderators
  // file, so that the sysop's limits do not silently vanish from the table.
  if (!config.rules.empty()) {
    if (read_whole_file(config.rules, text) != 0) {
      err = "cannot read " + config.rules;
      return -1;
    }
    if (parse_group_rules(text, in.rules, err) != 0) {
      err = config.rules + ": " + err;
      return -1;
    }
  }
  std::vector<tables::GroupSpec> rows = build_group_specs(in, warnings);
  return tables::write_group_tables(config.tables, rows, {}, err);
}

}  // namespace inn
