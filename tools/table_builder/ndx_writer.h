// Writes NDX indexes as balanced B-trees the way a dBASE-compatible writer
// lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tables {

struct NdxLayout {
  std::string expression;  // e.g. "GRP_NAME"
  int keyLength = 80;      // 1..100; numeric keys are 8
  int keyType = 0;         // 0 character, 1 numeric
  bool unique = false;
};

struct NdxEntry {
  std::string key;  // character: cut or blank-padded to the key length;
                    // numeric: the 8 bytes of ndx_numeric_key
  uint32_t recno = 0;
};

// The 8 stored bytes of a numeric key.
std::string ndx_numeric_key(double value);

// Most keys one block holds for an entry length.
int ndx_max_keys(int entryLength);

// The whole file. Entries are sorted (equal keys keep their given order);
// leaves are filled to the most keys a block holds, the last one takes the
// rest; every interior entry carries the largest key of its child's subtree
// and each interior block has one more child than keys. Empty with a message
// in err for an impossible key length or type.
std::string ndx_image(const NdxLayout& layout, std::vector<NdxEntry> entries, std::string& err);

}  // namespace tables
