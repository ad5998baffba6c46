// Saving the caller's read mark of the current group when its article list
// is left.
#include "groups/read_marks.h"

#include "frame/current_group.h"
#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "groups/join_file.h"
#include "platform/dos/ascii_case.h"

// Looks up the current group's record and, while show_new() holds, lower-cases the group's list
// entry when nothing was read or when has_new() holds for the table's high number and the newest
// read one; a given mark then goes to JoinFile.
void ReadMarks::save(std::optional<int32_t> newestRead) {
  if (!show_new())
    return;
  CurrentGroup& group = current_group();
  GroupTable& table = group_table();
  if (table.find_group(dos::lower_ascii(group.name), true) != 0) {
    MessageBox::show("!!! GROUP NOT IN DATABASE !!!");
    exit_reader(-1);
  }
  std::string name = table.text(table.found_by_alias() ? table.fAlias : table.fGrpName, 80);
  name = dos::upper_ascii(name);
  int32_t high = table.number(table.fHighNum);

  GroupList& list = group_list();
  auto lower_entry = [&] {
    if (group.index >= 0 && group.index < list.count) {
      list.set_entry(group.index, dos::lower_ascii(list.entry(group.index)));
    }
  };
  if (!newestRead) {
    lower_entry();
    return;
  }
  if (GroupTable::has_new(high, *newestRead))
    lower_entry();
  // Runs whether or not the entry was lowered; with no mark given, the return above comes first.
  JoinFile::rewrite(name, JoinFile::Action::SetMark, *newestRead);
}
