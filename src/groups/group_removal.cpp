// Removing a group from the join file on the caller's request.
#include "groups/group_removal.h"

#include "frame/text_utils.h"
#include "frame/two_line_question.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "groups/join_file.h"
#include "platform/dos/ascii_case.h"

void GroupRemoval::remove(int index) {
  GroupList& list = group_list();
  if (index < 0 || index >= list.count || GroupList::is_dead(list.entry(index)))
    return;
  std::string name = dos::lower_ascii(list.entry(index));
  // The first blank also drops the " *" of a group missing from the table.
  name = name.substr(0, name.find(' '));
  if (ask_two_line("Group: " + name, " Do realy want to kill the group (Y/N) ? ") == 0)
    return;

  GroupTable& table = group_table();
  if (table.find_group(name, true) == 0) {
    // Its join line carries the name the table gives it.
    name = table.text(table.found_by_alias() ? table.fAlias : table.fGrpName, 80);
  }
  trim_to(name, 80);
  if (JoinFile::rewrite(dos::upper_ascii(name), JoinFile::Action::Drop) == 0) {
    list.set_entry(index, GroupList::kDead);
  }
}
