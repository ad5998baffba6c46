// Fuzz target: a dBASE table and one NDX index read from damaged files. The
// input's first two bytes give the length of the table part; the rest is
// the index. Every walk must end within the entries the files can hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_site.h"
#include "platform/dbase/dbase_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

namespace {

// Walks forward from the current record; traps when the walk does not end
// within `bound` steps.
void walk(dbase::Table& table, int nameField, long bound) {
  long steps = 0;
  while (!table.eof()) {
    table.text(nameField);
    if (table.recno() < 1 || table.recno() > table.record_count())
      __builtin_trap();
    if (++steps > bound)
      __builtin_trap();
    if (table.skip() != 0)
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  size_t tableSize = static_cast<size_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  if (tableSize > size)
    tableSize = size;
  fuzzsite::write_file("GROUPS.DBF", data, tableSize);
  fuzzsite::write_file("GROUPS.NDX", data + tableSize, size - tableSize);

  dbase::Table table;
  if (table.open("c:\\groups") != 0)
    return 0;
  int nameField = table.field("GRP_NAME");
  const long records = table.record_count();
  // Without an index a walk is bounded by the records; an index adds at most
  // one entry per nine bytes of each 512-byte block.
  walk(table, nameField, records);
  table.first();
  walk(table, nameField, records);
  table.last();
  walk(table, nameField, 1);

  int handle = table.open_index("c:\\groups");
  if (handle < 0)
    return 0;
  const long bound = static_cast<long>((size - tableSize) / 512 + 1) * 64 + 1;
  table.index_expression(handle);
  if (table.first() == 0)
    walk(table, nameField, bound);
  if (table.last() == 0)
    walk(table, nameField, bound);
  for (long rec : {1L, records / 2, records, records + 1}) {
    if (table.go(rec) == 0) {
      std::string key = table.text(nameField);
      walk(table, nameField, bound);
      for (size_t cut : {key.size(), key.size() / 2, size_t{1}}) {
        if (table.seek(key.substr(0, cut)) >= 0)
          walk(table, nameField, bound);
      }
    }
  }
  table.seek("");
  table.seek(std::string(200, '\xff'));
  return 0;
}
