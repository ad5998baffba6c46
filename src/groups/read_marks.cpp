// Saving the caller's read marks of the current group when its article list
// is left: the join mark for the BBS, the ranges above it for the reader.
#include "groups/read_marks.h"

#include "frame/current_group.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "groups/join_file.h"
#include "groups/join_update.h"
#include "groups/read_ranges_file.h"
#include "platform/dos/ascii_case.h"

namespace {

// Under the lock: the ranges first, then the join line, whose rename ends
// the lock's hold on the file. The group's join mark and ranges afterwards
// in `mark` and `ranges`; false when the group has no join line (it was
// just removed) or a file could not be written (box shown).
bool save_locked(const std::string& name, const PageReads& page, int32_t& mark,
                 ReadRanges& ranges) {
  JoinUpdate update(JoinFile::path());
  int rc = update.lock();
  int32_t old = 0;
  int found = rc == JoinUpdate::kDone ? JoinFile::mark_of(name, old) : -1;
  if (found <= 0) {
    if (found < 0)
      JoinFile::show_failure(JoinUpdate::kNoJoinFile);
    return false;
  }
  ReadRangesFile file;
  file.load();
  ranges = page.applied_to(file.of(name));
  mark = ranges.covered_from(old);
  ranges.drop_through(mark);
  file.set(name, ranges);
  // A damaged file is written sound even when this group's ranges stay.
  int rngRc = file.text() != file.read_text() ? file.write(update) : JoinUpdate::kDone;
  // The join mark moves even when the ranges could not be written: it only
  // ever covers articles that were read.
  rc = mark != old ? JoinFile::rewrite_locked(update, name, JoinFile::Action::SetMark, mark)
                   : JoinUpdate::kDone;
  if (rc == JoinUpdate::kDone)
    rc = rngRc;
  if (rc != JoinUpdate::kDone) {
    JoinFile::show_failure(rc);
    return false;
  }
  return true;
}

}  // namespace

void ReadMarks::save(const PageReads& page) {
  if (!show_new())
    return;
  CurrentGroup& group = current_group();
  GroupTable& table = group_table();
  // A group that left the table while it was open (a sync dropped it) ends
  // nothing: its marks stay in the join file as they are.
  if (table.find_group(dos::lower_ascii(group.name), true) != 0)
    return;
  std::string name = table.text(table.found_by_alias() ? table.fAlias : table.fGrpName, 80);
  name = dos::upper_ascii(name);
  int32_t high = table.number(table.fHighNum);

  int32_t mark = 0;
  ReadRanges ranges;
  bool saved = save_locked(name, page, mark, ranges);
  GroupList& list = group_list();
  bool unread = !saved || (GroupTable::has_new(high, mark) && !ranges.covers(mark + 1, high));
  if (unread && group.index >= 0 && group.index < list.count)
    list.set_entry(group.index, dos::lower_ascii(list.entry(group.index)));
}
