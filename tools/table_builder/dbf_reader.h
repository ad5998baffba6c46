// Reads a dBASE III table image back into its columns and records, the
// inverse of dbf_image, for tools that change a table the BBS keeps.
#pragma once

#include <string>
#include <vector>

#include "table_builder/dbf_writer.h"

namespace tables {

// C values keep their blank padding; N values lose their leading blanks, so
// that dbf_image writes the same bytes again. False with a message in err
// when the image is damaged (sizes that do not fit the file).
bool parse_dbf(const std::string& image, std::vector<DbfColumn>& fields,
               std::vector<DbfRecord>& records, std::string& err);

// Index of the named column, -1 when missing.
int column_index(const std::vector<DbfColumn>& fields, const std::string& name);

}  // namespace tables
