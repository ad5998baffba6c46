// Writes dBASE III tables the way a dBASE-compatible writer lays them out.
#pragma once

#include <string>
#include <vector>

namespace tables {

struct DbfColumn {
  std::string name;  // at most 10 characters
  char type = 'C';   // C or N
  int length = 1;    // 1..254
  int decimals = 0;
};

struct DbfRecord {
  std::vector<std::string> values;  // one per field, missing ones blank
  bool deleted = false;             // written as "*"
};

struct DbfDate {
  int year = 1994;  // stored modulo 100, as dBASE III does
  int month = 1;
  int day = 1;
};

DbfDate today();

// The whole file: header, descriptors, 0x0D, records, 0x1A. C values are
// cut or blank-padded on the right, N values right-aligned (all "*" when they
// do not fit). Empty with a message in err when a field cannot be written.
std::string dbf_image(const std::vector<DbfColumn>& fields, const std::vector<DbfRecord>& records,
                      const DbfDate& date, std::string& err);

}  // namespace tables
