// Placeholders for group operations still being written; the owner deletes
// this file when they land.
#include "groups/current_group.h"
#include "groups/group_list.h"
#include "groups/group_removal.h"
#include "groups/group_table.h"
#include "groups/insert_screen.h"
#include "groups/join_file.h"
#include "groups/read_marks.h"

// Gives the group classes fixed answers and holds the objects they share. The table reads as
// empty: eof() is true and first(), skip() and go() report nonzero codes, so a loop that tests
// eof() first never reaches a record. The accessors that return references hand out function-local
// statics, built on the first call, so all callers work on the same object.
void GroupTable::set_paths(const std::string&) {}
void GroupTable::open() {}
void GroupTable::reopen() {}
void GroupTable::close() {}
void GroupTable::bind_fields() {}
int GroupTable::seek_name(const std::string&) { return 2; }
int GroupTable::find_group(const std::string&, bool) { return 2; }
// InsertScreen::is_excluded() accepts 1 alone as permission, so -1 counts as not readable.
int GroupTable::may_read() { return -1; }
int GroupTable::may_post() { return -1; }
std::string GroupTable::text(int, int) { return ""; }
int32_t GroupTable::number(int) { return 0; }
void GroupTable::select_name_index() {}
void GroupTable::select_alias_index() {}
int GroupTable::first() { return -1; }
int GroupTable::last() { return -1; }
int GroupTable::skip() { return 1; }
bool GroupTable::eof() { return true; }
long GroupTable::recno() { return 0; }
int GroupTable::go(long) { return -1; }
// The table has one current record for all callers: a method that moves it moves it for the others
// too.
GroupTable& group_table() {
  static GroupTable t;
  return t;
}
std::string JoinFile::path() { return ""; }
int JoinFile::read_entries(int, std::vector<JoinEntry>&) { return -1; }
int JoinFile::find_line(const std::string&, const std::string&, Match&, int32_t&) { return -1; }
int JoinFile::contains(const std::string&, const std::string&) { return 0; }
// With -1, InsertScreen::add_group() returns false and leaves the list's state as it was.
int JoinFile::append(const std::string&) { return -1; }
int JoinFile::rewrite(const std::string&, Action, int32_t) { return -1; }
int JoinFile::create() { return -1; }
CurrentGroup& current_group() {
  static CurrentGroup g;
  return g;
}
// Returned by reference, so a caller can change the setting by assignment; it starts at 1.
int16_t& show_new() {
  static int16_t on = 1;
  return on;
}
bool GroupList::allocate(int) { return true; }
void GroupList::release() {}
int GroupList::run(int) { return -1; }
int GroupList::next_new() { return -1; }
int GroupList::dispatch(int) { return -1; }
void GroupList::draw_status() {}
int GroupList::ask_quit() { return 1; }
void GroupList::show_help() {}
std::string GroupList::entry(int) const { return ""; }
void GroupList::set_entry(int, const std::string&) {}
bool GroupList::has_new_articles(const std::string&) { return false; }
bool GroupList::is_dead(const std::string&) { return false; }
int GroupList::load() { return 0; }
int GroupList::open_entry(int) { return 2; }
GroupList& group_list() {
  static GroupList l;
  return l;
}
void InsertScreen::run() {}
void GroupRemoval::remove(int) {}
void ReadMarks::save(int) {}
