// The group table DIRSCAN: opening it read-only, binding its fields, finding
// groups by name or alias and the read and post rights rule.
#include "groups/group_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/blank_runs.h"

namespace {

// A seek descends through every level and copies its blocks; the walk
// passes an entry with a compare or two, and stops after the last name.
constexpr long kEntriesPerDescent = 20;

// What number() gives for a numeric field's text: blanks and digits read
// here, any other form left to parse_long.
inline int32_t field_number(std::string_view value) {
  std::size_t i = leading_blanks(value);
  if (i < value.size() && (value[i] < '0' || value[i] > '9'))
    return static_cast<int32_t>(parse_long(value.substr(i)));
  // Wrapping as parse_long does.
  uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    number = number * 10u + static_cast<uint32_t>(value[i] - '0');
  return static_cast<int32_t>(number);
}

[[noreturn]] void fail(const char* message) {
  MessageBox::show(message);
  exit_reader(-1);
}

}  // namespace

GroupTable& group_table() {
  static GroupTable instance;
  return instance;
}

void GroupTable::set_paths(const std::string& binDir) {
  tablePath_ = binDir + "\\DIRSCAN";
  namePath_ = binDir + "\\GRP_NAME";
  aliasPath_ = binDir + "\\ALIAS";
  setLock_.set_path(binDir + "\\DIRSCAN.LCK");
}

void GroupTable::open() {
  dbase::SetLock::Scope held(setLock_);
  // The table layer opens everything read-only: the BBS owns these files.
  if (table_.open(tablePath_) != 0)
    fail("!!!!! DIRSCAN-DBF OPEN ERROR !!!!!");
  bind_fields();
  nameIndex_ = table_.open_index(namePath_);
  if (nameIndex_ < 0)
    fail("!!!!! GRP_NAME INDEX OPEN ERROR !!!!!");
  aliasIndex_ = table_.open_index(aliasPath_);
  if (aliasIndex_ < 0)
    fail("!!!!! ALIAS INDEX OPEN ERROR !!!!!");
  table_.select_index(nameIndex_);
}

void GroupTable::reopen() {
  close();
  open();
}

void GroupTable::close() {
  table_.close();
  nameIndex_ = aliasIndex_ = -1;
  foundByAlias_ = false;
}

void GroupTable::bind_fields() {
  for (Place& place : places_) place = Place();
  auto bind = [this](const char* name, const char* message) {
    int handle = table_.field(name);
    if (handle < 0)
      fail(message);
    std::size_t offset = 0, length = 0;
    if (handle < kPlaces && table_.field_place(handle, offset, length) && offset <= UINT16_MAX &&
        length <= UINT16_MAX)
      places_[handle] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(length), true};
    return handle;
  };
  char name[16];
  fGrpName = bind("GRP_NAME", "!!!!! GRP_NAME REF. OPEN ERROR !!!!!");
  fHighNum = bind("HIGH_NUM", "!!!!! HIGH_NUM REF. OPEN ERROR !!!!!");
  fAlias = bind("ALIAS", "!!!!! ALIAS REF. OPEN ERROR !!!!!");
  // "ASK%1d" and "GROUP%1d" for 1 to 8.
  for (int i = 1; i <= 8; ++i) {
    std::memcpy(name, "ASK", 3);
    name[3] = static_cast<char>('0' + i);
    name[4] = '\0';
    fAsk[i] = bind(name, "!!!!! ASK REF. OPEN ERROR !!!!!");
  }
  fDir = bind("DIR", "!!!!! DIR REF. OPEN ERROR !!!!!");
  fDist = bind("DIST", "!!!!! DIST REF. OPEN ERROR !!!!!");
  for (int i = 1; i <= 8; ++i) {
    std::memcpy(name, "GROUP", 5);
    name[5] = static_cast<char>('0' + i);
    name[6] = '\0';
    fGroup[i] = bind(name, "!!!!! GROUP REF. OPEN ERROR !!!!!");
  }
  fMod = bind("MOD", "!!!!! MOD REF. OPEN ERROR !!!!!");
  fPost = bind("POST", "!!!!! POST REF. OPEN ERROR !!!!!");
  fRead = bind("READ", "!!!!! READ REF. OPEN ERROR !!!!!");
  fSig = bind("SIG", "!!!!! SIG REF. OPEN ERROR !!!!!");
  fWarn = bind("WARN", "!!!!! WARN REF. OPEN ERROR !!!!!");
  bind_list_places();
}

void GroupTable::bind_list_places() {
  list_ = ListPlaces();
  auto place = [this](int field, uint16_t cut, Place& to) {
    if (field < 0 || field >= kPlaces || !places_[field].known)
      return false;
    to = places_[field];
    to.length = std::min(to.length, cut);
    list_.end = std::max<std::size_t>(list_.end, std::size_t{to.offset} + places_[field].length);
    return true;
  };
  list_.known = place(fHighNum, UINT16_MAX, list_.high) && place(fGroup[1], 9, list_.group1) &&
                place(fRead, 9, list_.read);
}

int GroupTable::seek_name(const std::string& name) {
  // The index keys are blank-padded, so the blank makes "rec.music" miss
  // "rec.music.misc".
  std::string key = name + ' ';
  dbase::SetLock::Scope held(setLock_);
  int rc = table_.seek(key);
  if (rc < 0)
    return rc;
  return rc & ~1;
}

int GroupTable::find_group(const std::string& name, bool fresh) {
  foundByAlias_ = false;
  if (fresh) {
    reopen();
    select_name_index();
    if (seek_name(name) == 0)
      return 0;
    reopen();
    select_alias_index();
  } else {
    select_name_index();
    if (seek_name(name) == 0)
      return 0;
    reopen();
    select_name_index();
    if (seek_name(name) == 0)
      return 0;
    select_alias_index();
    if (seek_name(name) == 0) {
      foundByAlias_ = true;
      return 0;
    }
    reopen();
    select_alias_index();
  }
  if (seek_name(name) == 0) {
    foundByAlias_ = true;
    return 0;
  }
  return 2;
}

void GroupTable::find_groups(const std::vector<std::string>& names, std::vector<long>& recnos) {
  std::vector<std::string_view> views(names.begin(), names.end());
  std::vector<Found> found;
  look_up(views, found);
  recnos.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) recnos[i] = found[i].recno;
}

inline std::string_view GroupTable::raw(std::string_view record, int field, std::size_t n) const {
  if (field >= 0 && field < kPlaces && places_[field].known) {
    const Place& p = places_[field];
    if (record.size() >= static_cast<std::size_t>(p.offset) + p.length)
      return std::string_view(record.data() + p.offset, std::min<std::size_t>(p.length, n));
    return {};
  }
  return table_.view(field).substr(0, n);
}

void GroupTable::take_current(Found& found, const UserIdentity& user) {
  // Record numbers of a dBASE table are 32-bit.
  found.recno = static_cast<int32_t>(table_.recno());
  // Every field from the one current record.
  std::string_view record = table_.record();
  if (list_.known && record.size() >= list_.end) {
    auto at = [&record](const Place& p) {
      return std::string_view(record.data() + p.offset, p.length);
    };
    found.high = field_number(at(list_.high));
    // Most groups are open to all: no caller group and no level asked.
    found.mayRead = (all_blank(at(list_.group1)) && all_blank(at(list_.read))) ||
                    rights(record, fRead, user) == 1;
    return;
  }
  found.high = field_number(raw(record, fHighNum, UINT16_MAX));
  found.mayRead = rights(record, fRead, user) == 1;
}

void GroupTable::look_up(const std::vector<std::string_view>& names, std::vector<Found>& found) {
  found.assign(names.size(), Found());
  auto take = [&found](std::size_t i, const Found& one) { found[i] = one; };
  look_up(names, false, take);
}

void GroupTable::look_up(const std::vector<std::string_view>& names, bool ascending, FoundSink sink,
                         void* context) {
  const UserIdentity& user = reader().user;
  dbase::SetLock::Scope held(setLock_);
  std::vector<uint8_t> seen(names.size(), 0);
  auto take = [&](std::size_t i) {
    Found found;
    take_current(found, user);
    seen[i] = 1;
    sink(context, i, found);
  };
  // A descent costs about what walking twenty entries costs: a few names
  // are sought one by one.
  bool walk = static_cast<long>(names.size()) * kEntriesPerDescent >= table_.record_count();
  // The names in byte order, which is the order of the seek keys (each name
  // and a blank) unless a name holds a control character; the walk refuses
  // keys out of order. A join file is mostly kept in order already.
  std::vector<uint32_t> order;
  std::vector<std::string_view> sorted;
  std::vector<long> candidates;
  if (walk && !ascending && !std::is_sorted(names.begin(), names.end())) {
    order.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&names](uint32_t a, uint32_t b) { return names[a] < names[b]; });
    sorted.reserve(names.size());
    for (uint32_t i : order) sorted.push_back(names[i]);
  }
  if (walk) {
    select_name_index();
    walk = table_.match_all(order.empty() ? names : sorted, " ", candidates) == 0;
  }
  if (walk) {
    auto name_of = [&order](std::size_t k) { return order.empty() ? k : order[k]; };
    // Each record read once, in file order; the table is mostly in name
    // order too, so the walk's order is mostly file order already.
    long previous = 0;
    bool inFileOrder = true;
    for (long recno : candidates) {
      if (recno != 0) {
        inFileOrder = inFileOrder && recno >= previous;
        previous = recno;
      }
    }
    // A record that cannot be made current (deleted meanwhile, say) is left
    // to the lookup of its own, which knows what comes after it.
    if (inFileOrder) {
      table_.visit(candidates, [&](std::size_t k) { take(name_of(k)); });
    } else {
      std::vector<std::pair<long, uint32_t>> visits;
      visits.reserve(names.size());
      for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (candidates[k] != 0)
          visits.emplace_back(candidates[k], static_cast<uint32_t>(name_of(k)));
      }
      std::sort(visits.begin(), visits.end());
      std::vector<long> recnos;
      recnos.reserve(visits.size());
      for (const auto& visit : visits) recnos.push_back(visit.first);
      table_.visit(recnos, [&](std::size_t k) { take(visits[k].second); });
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (seen[i] != 0)
      continue;
    // What the walk missed may still be there under its alias or after a
    // reopen: the lookup of its own does all that.
    if (find_group(std::string(names[i]), false) == 0)
      take(i);
  }
}

int GroupTable::rights(int levelField) {
  return rights(table_.record(), levelField, reader().user);
}

int GroupTable::rights(std::string_view record, int levelField, const UserIdentity& user) const {
  // A field counts as empty when it is all blanks; a number may stand
  // anywhere among them.
  if (!all_blank(raw(record, fGroup[1], 9))) {
    bool admitted = false;
    for (int i = 1; i <= 8 && !admitted; ++i) {
      std::string_view group = raw(record, fGroup[i], 9);
      if (!all_blank(group) && field_number(group) == user.userGroup)
        admitted = true;
    }
    if (!admitted)
      return -1;
  }
  std::string_view level = raw(record, levelField, 9);
  if (all_blank(level))
    return 1;
  return field_number(level) <= user.accessLevel ? 1 : -1;
}

int GroupTable::may_read() {
  return rights(fRead);
}

int GroupTable::may_post() {
  return rights(fPost);
}

std::string GroupTable::text(int field, int n) {
  std::string value = table_.text(field);
  trim_to(value, n);
  return value;
}

std::string_view GroupTable::field_view(int field) const {
  if (field < 0 || field >= kPlaces || !places_[field].known)
    return table_.view(field);
  std::string_view record = table_.record();
  if (record.empty())
    return {};
  return record.substr(places_[field].offset, places_[field].length);
}

std::string_view GroupTable::trimmed(int field, int n) {
  // What text(field, n) gives, without the copy.
  return without_trailing_blanks(
      field_view(field).substr(0, static_cast<std::size_t>(std::max(n, 1) - 1)));
}

int32_t GroupTable::number(int field) {
  // Numeric fields are blank-padded on the left.
  return field_number(field_view(field));
}

void GroupTable::select_name_index() {
  table_.select_index(nameIndex_);
}
void GroupTable::select_alias_index() {
  table_.select_index(aliasIndex_);
}
int GroupTable::first() {
  dbase::SetLock::Scope held(setLock_);
  return table_.first();
}
int GroupTable::last() {
  dbase::SetLock::Scope held(setLock_);
  return table_.last();
}
int GroupTable::skip() {
  dbase::SetLock::Scope held(setLock_);
  return table_.skip();
}
bool GroupTable::eof() {
  return table_.eof();
}
long GroupTable::recno() {
  return table_.recno();
}
int GroupTable::go(long recno) {
  dbase::SetLock::Scope held(setLock_);
  return table_.go(recno);
}
