// build_tables: writes DIRSCAN.DBF, GRP_NAME.NDX and ALIAS.NDX from a text
// description of the groups.
#include <cstdio>

int main() {
  std::fprintf(stderr, "build_tables: not built yet\n");
  return 2;
}
