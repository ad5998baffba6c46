// Fuzz target: the join-file readers (list loader, membership test, mark
// lookup) and the rewrite that copies the file through join.NEW.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/reader.h"
#include "frame/text_utils.h"
#include "fuzz_site.h"
#include "groups/join_file.h"
#include "platform/dos/ascii_case.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  reader().user.userDir = "c:\\user";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsite::write_file("user/join", data, size);
  std::vector<JoinEntry> entries;
  if (JoinFile::read_entries(1000, entries) != 0)
    __builtin_trap();
  for (const JoinEntry& e : entries) {
    if (e.name.empty() || e.name.size() > 64)
      __builtin_trap();
  }
  std::string name = entries.empty() ? "comp.lang.c" : entries.front().name;
  std::string alias = entries.size() > 1 ? entries.back().name : "";
  // A group that is not in the file ends the reader, so the lookup is only
  // asked for groups the membership test has seen.
  if (JoinFile::contains(name, alias) == 1) {
    JoinFile::Match match = JoinFile::Match::None;
    int32_t mark = 0;
    if (JoinFile::find_line(name, alias, match, mark) != 0 || match == JoinFile::Match::None)
      __builtin_trap();
  }
  // The rewrite takes the name as the group table stores it.
  std::string upper = dos::upper_ascii(name);
  if (JoinFile::rewrite(upper, JoinFile::Action::SetMark, 42) != 0)
    __builtin_trap();
  if (JoinFile::rewrite(upper, JoinFile::Action::Drop) != 0)
    __builtin_trap();
  return 0;
}
