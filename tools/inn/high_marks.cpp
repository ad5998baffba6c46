// HIGH_NUM raised in place for the groups of one article.
#include "inn/high_marks.h"

#include <cstdint>

#include "inn/text_lines.h"
#include "inn/writer_lock.h"
#include "table_builder/group_name.h"
#include "table_builder/ndx_lookup.h"
#include "table_builder/record_field.h"
#include "table_builder/set_lock.h"

namespace inn {
namespace {

// Raises stored high-water marks in two passes. Each "group:number" pair of an Xref value becomes
// a mark, and change_for turns a mark into a Change only if the group's record holds a lower
// number. The writers' lock object lives for the whole of raise_high_marks, so it covers the
// comparison as well as the write. A mark that fails does not stop the others: its reason stays in
// err and makes the final result -1.
struct Change {
  long recno;
  std::string value;
};

// Fixed-width DBF fields are padded with blanks, so both name and number are stripped before use;
// an all-blank field gives an empty string.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

// The change a mark asks of its record, if any.
bool change_for(const std::string& tablesDir, const tables::RecordFields& table,
                const tables::RecordFields::Place& name, const tables::RecordFields::Place& high,
                const GroupMark& mark, Change& change, std::string& err) {
  uint32_t recno = 0;
  if (tables::ndx_lookup(tablesDir + "/GRP_NAME.NDX", mark.group, recno, err) != 0)
    return false;
  std::string stored;
  std::string current;
  bool deleted = false;
  // An index that does not agree with the table is left to the next sync.
  if (!table.read(static_cast<long>(recno), name, stored, deleted) || deleted ||
      trimmed(stored) != mark.group ||
      !table.read(static_cast<long>(recno), high, current, deleted))
    return false;
  long long old = 0;
  // A stored value that does not parse counts as lower and is replaced. With 120 stored, a mark of
  // 120 changes nothing and 121 is written.
  if (parse_unsigned(trimmed(current), old) && old >= mark.number)
    return false;
  change = {static_cast<long>(recno), std::to_string(mark.number)};
  return true;
}

}  // namespace

std::vector<GroupMark> marks_in_xref(std::string_view xref) {
  std::vector<GroupMark> marks;
  std::vector<std::string> words = split_words(xref);
  // Word 0 is the host, so "news comp.lang.c:1042" gives the single mark comp.lang.c, 1042.
  for (size_t i = 1; i < words.size(); ++i) {
    size_t colon = words[i].rfind(':');
    long long number = 0;
    if (colon == std::string::npos ||
        !parse_unsigned(std::string_view(words[i]).substr(colon + 1), number) ||
        number > INT32_MAX || !tables::is_newsgroup_name(words[i].substr(0, colon)))
      continue;
    marks.push_back({words[i].substr(0, colon), static_cast<long>(number)});
  }
  return marks;
}

int raise_high_marks(const std::string& tablesDir, const std::vector<GroupMark>& marks,
                     std::string& err) {
  WriterLock writers(tablesDir);
  if (!writers.locked()) {
    err = "cannot lock the tables in " + tablesDir;
    return -1;
  }
  tables::RecordFields table;
  if (table.open(tablesDir + "/DIRSCAN.DBF", err) != 0)
    return -1;
  tables::RecordFields::Place name;
  tables::RecordFields::Place high;
  if (!table.find("GRP_NAME", name) || !table.find("HIGH_NUM", high) || high.type != 'N') {
    err = tablesDir + "/DIRSCAN.DBF lacks GRP_NAME or HIGH_NUM";
    return -1;
  }
  std::vector<Change> changes;
  for (const auto& mark : marks) {
    Change change;
    std::string why;
    // False means either nothing to do or a failure; only a failure leaves text in why. Since err
    // decides the result below, it must be empty on entry.
    if (change_for(tablesDir, table, name, high, mark, change, why))
      changes.push_back(change);
    else if (!why.empty())
      err = why;
  }
  if (changes.empty())
    return err.empty() ? 0 : -1;
  // Taken only now, so readers are not held up by the lookups or by a call that changes nothing.
  tables::ExclusiveSetLock readers(tablesDir);
  if (!readers.locked()) {
    err = "cannot lock " + tablesDir + "/" + tables::kSetLockName;
    return -1;
  }
  for (const auto& c : changes) {
    if (!table.write(c.recno, high, c.value)) {
      err = "cannot write " + tablesDir + "/DIRSCAN.DBF";
      return -1;
    }
  }
  return err.empty() ? 0 : -1;
}

}  // namespace inn
