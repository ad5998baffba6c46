// Reading the joined groups and their read marks from the join file.
#include "groups/join_entries.h"

#include "groups/join_file.h"

int JoinEntries::open() {
  return file_.open(JoinFile::path(), "r+");
}
