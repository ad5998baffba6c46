// Fuzz target: the caller's usertp.cfg, loaded from a file of any length and
// content; the loaded values must always be in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/user_setup.h"
#include "fuzz_site.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsite::write_file("user/usertp.cfg", data, size);
  UserSetup setup;
  setup.load("c:\\user");
  if (setup.subjectCompareLength < 2 || setup.subjectCompareLength > 57)
    __builtin_trap();
  if (setup.sortType < 0 || setup.sortType > 10)
    __builtin_trap();
  for (int i = 0; i < HeaderKeywords::kSlots; ++i) {
    if (setup.keywords.keyword(i).size() >= HeaderKeywords::kSlotSize)
      __builtin_trap();
  }
  return 0;
}
