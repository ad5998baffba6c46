// Finds a character key in an NDX index file the way ndx_image lays it out,
// reading only the blocks on the way down, for tools that change one record
// of a large table.
#pragma once

#include <cstdint>
#include <string>

namespace tables {

// The record number of the first entry whose key equals `key` (blank-padded
// to the key length). 0 found, 1 not in the index, -1 with a message in err
// when the file cannot be read or is damaged on the way.
int ndx_lookup(const std::string& path, const std::string& key, uint32_t& recno, std::string& err);

}  // namespace tables
