// build_tables: writes DIRSCAN.DBF, GRP_NAME.NDX and ALIAS.NDX from a text
// description of the groups.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "table_builder/group_tables.h"

// Reads the whole description, parses it into groups and options, and hands both to the table
// writer. Each step runs only if the one before it worked. The exit code is 2 for wrong usage, 1
// for a failed step and 0 when the tables are written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_tables DESCRIPTION OUTDIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "build_tables: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<tables::GroupSpec> groups;
  tables::TableOptions options;
  std::string err;
  if (!tables::parse_group_description(text.str(), groups, options, err)) {
    std::fprintf(stderr, "build_tables: %s: %s\n", argv[1], err.c_str());
    return 1;
  }
  if (tables::write_group_tables(argv[2], groups, options, err) != 0) {
    std::fprintf(stderr, "build_tables: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
