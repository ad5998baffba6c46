// The screen for adding groups: pages through the group table in name order
// and appends the groups the caller picks to the join file.
#include "groups/insert_screen.h"

#include <algorithm>

#include "frame/confirm_box.h"
#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "frame/two_line_question.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "groups/help_screen.h"
#include "groups/join_file.h"
#include "platform/dos/ascii_case.h"

namespace {

// Room for a menu item inside the 80 columns (two blanks, two borders).
constexpr std::size_t kShownWidth = 76;

}  // namespace

// Each turn runs the menu once: a chosen item is mapped back to its slot, and another key goes to
// on_key(), whose nonzero result ends the loop. The menu object is reused until rebuild() replaces
// it.
void InsertScreen::run() {
  InsertScreen screen;
  GroupTable& table = group_table();
  table.reopen();
  table.select_name_index();
  table.first();
  if (screen.build_page() != 0)
    return;
  for (;;) {
    kit::Menu& menu = *screen.menu_;
    // The last highlight may lie beyond a shorter page: 21 on a page of 5 items becomes 4.
    // build_page() refuses an empty page, so the upper bound is never below 0.
    menu.set_highlight(std::clamp(kit::last_highlight(), 0, menu.size() - 1));
    kit::MenuResult result = menu.run();
    menu.hide();
    if (result.chosen) {
      // Item values are 1000 plus the slot, so 1003 gives slot 3. A slot already marked dead is
      // not added twice.
      int slot = result.value - 1000;
      if (slot >= 0 && slot < kPageSize && !GroupList::is_dead(screen.slots_[slot])) {
        if (screen.add_group(screen.slots_[slot], true))
          screen.slots_[slot] = GroupList::kDead;
      }
      continue;
    }
    if (screen.on_key(result.key) != 0)
      break;
  }
  screen.menu_.reset();
}

// The start record is noted before fill_page() moves the table. If nothing can be offered from
// there, the page is filled again from the previous start; pageStart_ is -1 only before the first
// page, when there is nothing to go back to.
int InsertScreen::build_page() {
  GroupTable& table = group_table();
  long noted = table.recno();
  std::vector<kit::MenuItem> items;
  int n = fill_page(items);
  if (n > 0 || pageStart_ < 0) {
    pageStart_ = noted;
  } else {
    table.go(pageStart_);
    n = fill_page(items);
  }
  if (n == 0) {
    MessageBox::show("!!! SORRY NO NEW NEWSGROUPS FOR YOU !!!");
    menu_.reset();
    return -1;
  }
  kit::MenuOptions options;
  options.leaveLo = 33;
  options.leaveHi = 122;
  options.firstCharSelect = false;
  menu_ = std::make_unique<kit::Menu>(1, 26, std::move(items), options);
  menu_->set_title(" Insert groups ", 15);
  menu_->set_border(kit::kDoubleBorder, 7);
  return 0;
}

// An excluded record does not advance the count, so the next name overwrites its slot. Item texts
// are read from slots_ when asked for, which is how an added group's marker shows up without a new
// menu.
int InsertScreen::fill_page(std::vector<kit::MenuItem>& items) {
  GroupTable& table = group_table();
  items.clear();
  int count = 0;
  bool atEnd = table.eof();
  while (count < kPageSize && !atEnd) {
    std::string name = table.table().text(table.fGrpName);
    if (name.size() > 80)
      name.resize(80);
    slots_[count] = name;
    if (!is_excluded(name)) {
      // The slot keeps the field's blanks; what is shown must fit the screen.
      items.push_back(
          {[this, count] { return slots_[count].substr(0, kShownWidth); }, 1000 + count, nullptr});
      ++count;
    }
    // Also done after the last item of a full page, which leaves the table on the record where the
    // next page starts.
    atEnd = table.skip() != 0;
  }
  return count;
}

// The table must stand on the record of `name`, because the alias and the read permission come
// from the current record. The join file is opened and scanned on every call, so it is tested
// last.
int InsertScreen::is_excluded(const std::string& name) {
  GroupTable& table = group_table();
  std::string alias = table.text(table.fAlias, 81);
  std::string own = name;
  trim_to(own, 81);
  GroupList& list = group_list();
  for (int i = 0; i < list.count; ++i) {
    std::string entry = list.entry(i);
    if (dos::equal_nocase(entry, own))
      return 1;
    if (dos::equal_nocase(entry, alias))
      return 1;
  }
  if (table.may_read() != 1)
    return 1;
  if (JoinFile::contains(own, alias) == 1)
    return 1;
  return 0;
}

bool InsertScreen::add_group(const std::string& name, bool ask) {
  std::string group = dos::lower_ascii(name);
  trim_to(group, 80);
  if (ask && ask_two_line("Group: " + group, " Do realy want to insert the group (Y/N) ? ") == 0) {
    return false;
  }
  if (JoinFile::append(group) != 0)
    return false;
  // Set only after a successful append, so a refused or failed one leaves the list's state alone.
  group_list().state = 2;
  return true;
}

// Walks the table from its first record, whatever page is shown. The 1 means the walk was made,
// not that each append succeeded.
int InsertScreen::add_all() {
  if (ask_insert_all_groups() == 0)
    return 0;
  GroupTable& table = group_table();
  table.select_name_index();
  table.first();
  while (!table.eof()) {
    std::string name = table.table().text(table.fGrpName);
    if (name.size() > 80)
      name.resize(80);
    if (!is_excluded(name))
      add_group(name, false);
    if (table.skip() != 0)
      break;
  }
  return 1;
}

int InsertScreen::on_key(int key) {
  GroupTable& table = group_table();
  // Codes from 256 up are not narrowed to char: 0x14E would be cut to 0x4E and taken for 'N'.
  switch (key < 256 ? dos::upper_ascii(static_cast<char>(key)) : key) {
    case '?':
    case 'H':
      show_help();
      return 0;
    case 'A':
      return add_all() == 1 ? -1 : 0;
    case 'E':
    case 'G':
      return -1;
    case 'N':
      // Past the end there is no record to start from, so the page starts at the last one; if that
      // is excluded, build_page() returns to the previous start.
      if (table.eof())
        table.last();
      return rebuild();
    case 'T':
      table.first();
      return rebuild();
    default:
      return 0;
  }
}

// The old menu goes first, since its items read the slots about to be refilled. A failed build
// must end the screen because menu_ is then null and run() would dereference it.
int InsertScreen::rebuild() {
  menu_.reset();
  kit::set_last_highlight(0);
  return build_page() == 0 ? 0 : -1;
}

void InsertScreen::show_help() {
  static const HelpLine kHeadings[] = {{1, "Help Menu"}, {2, "========="}};
  static const HelpLine kLines[] = {
      {7, "A        : Insert all newsgroups"}, {8, "N        : Next page"},
      {9, "T        : Goto the first page"},   {10, "G, E     : End insert groups"},
      {11, "?, H     : This helpmenu"},        {12, "<RETURN> : Insert newsgroup"},
  };
  show_help_screen(kHeadings, kLines);
}
