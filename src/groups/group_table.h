// The BBS's group table DIRSCAN with its indexes GRP_NAME and ALIAS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/user_identity.h"
#include "platform/dbase/dbase_table.h"
#include "platform/dbase/set_lock.h"

class GroupTable {
 public:
  // Read mark given to a group that is missing or may not be read.
  static constexpr int32_t kNotFoundMark = 999999999;

  // Paths from binDir: "%s\DIRSCAN", "%s\GRP_NAME", "%s\ALIAS", and the
  // lock its writers take, "%s\DIRSCAN.LCK": every operation that opens the
  // set or reads records holds it shared.
  void set_paths(const std::string& binDir);
  // Opens the table, binds the fields, opens both indexes, all read-only;
  // each failure shows its box and ends the reader with status -1.
  void open();
  void reopen();
  void close();
  void bind_fields();

  // 0 when found through the selected index (positioned on it), else non-zero.
  int seek_name(const std::string& name);
  // 0 when found under the name or the alias. Fresh: reopens before each
  // index is tried; not fresh (loading the list): tries the open table first.
  int find_group(const std::string& name, bool fresh);
  // For every name what find_group(name, false) finds: its record number, 0
  // when it finds nothing. One walk of GRP_NAME in place of a seek per name;
  // the names the walk does not find are looked up one by one.
  void find_groups(const std::vector<std::string>& names, std::vector<long>& recnos);
  // What loading the list needs of a group: found or not, and when found
  // its HIGH_NUM and whether the caller may read it.
  struct Found {
    int32_t recno = 0;  // 0: neither index holds it
    int32_t high = 0;
    bool mayRead = false;
  };
  // For every name what find_group(name, false) finds, with the record read
  // once: the walk's records visited in file order, the rest sought one by
  // one.
  void look_up(const std::vector<std::string_view>& names, std::vector<Found>& found);
  // The same, each name found handed to sink(context, i, found) instead (the
  // walk's in file order, then the rest); `ascending` when the names are
  // known to be in byte order, else they are checked.
  using FoundSink = void (*)(void* context, std::size_t i, const Found& found);
  void look_up(const std::vector<std::string_view>& names, bool ascending, FoundSink sink,
               void* context);
  template <class Take>
  void look_up(const std::vector<std::string_view>& names, bool ascending, Take& take) {
    look_up(
        names, ascending,
        [](void* context, std::size_t i, const Found& found) {
          (*static_cast<Take*>(context))(i, found);
        },
        &take);
  }
  // After a successful find_group: true when only the ALIAS index held it.
  bool found_by_alias() const { return foundByAlias_; }
  // 1 may read, -1 not.
  int may_read();
  // The same rule with POST in place of READ.
  int may_post();
  std::string text(int field, int n);
  int32_t number(int field);
  static bool has_new(int32_t high, int32_t mark) { return high > mark; }

  // Walking in GRP_NAME order.
  void select_name_index();
  void select_alias_index();
  int first();
  int last();
  int skip();
  bool eof();
  long recno();
  int go(long recno);

  dbase::Table& table() { return table_; }

  // Field handles.
  int fGrpName = -1, fHighNum = -1, fAlias = -1, fDir = -1, fDist = -1;
  int fMod = -1, fPost = -1, fRead = -1, fSig = -1, fWarn = -1;
  int fAsk[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};    // 1..8
  int fGroup[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // 1..8

 private:
  int rights(int levelField);
  // The rule over the fields of `record`, the current one.
  int rights(std::string_view record, int levelField, const UserIdentity& user) const;
  void take_current(Found& found, const UserIdentity& user);
  std::string_view trimmed(int field, int n);
  // view(field) of the current record, through the places taken at binding.
  std::string_view field_view(int field) const;
  // The first n bytes of the field of `record` (the current one), blanks
  // and all.
  std::string_view raw(std::string_view record, int field, std::size_t n) const;

  // Where the bound fields lie in a record, by handle.
  struct Place {
    uint16_t offset = 0, length = 0;
    bool known = false;
  };
  static constexpr int kPlaces = 128;
  Place places_[kPlaces];
  // What loading the list reads of every record, cut as take_current()
  // reads it, and the record length that holds all three; not known when
  // one of them lies outside places_.
  struct ListPlaces {
    Place high, group1, read;
    std::size_t end = 0;
    bool known = false;
  };
  ListPlaces list_;
  void bind_list_places();

  dbase::Table table_;
  dbase::SetLock setLock_;
  int nameIndex_ = -1;
  int aliasIndex_ = -1;
  std::string tablePath_, namePath_, aliasPath_;
  bool foundByAlias_ = false;
};

GroupTable& group_table();
