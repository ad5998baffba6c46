// Fuzz target: the header-filtered copy the viewer gets, over any article
// and a choice of header keywords.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "articles/article_view.h"
#include "frame/reader.h"
#include "fuzz_site.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/temp_files.h"

namespace {
const char* const kKeywords[] = {"Subject:", "From:", "", "date", "X", "Path:", "ALL", "m"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The first byte picks the keywords, one bit each.
  HeaderKeywords& keywords = reader().setup.keywords;
  std::memset(keywords.slots, 0, sizeof keywords.slots);
  int slot = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (data[0] & (1 << bit))
      keywords.set_keyword(slot++, kKeywords[bit]);
  }
  fuzzsite::write_file("user/42", data + 1, size - 1);
  dos::remove_file("c:\\user\\copy");
  int rc = write_filtered_copy("c:\\user\\42", "c:\\user\\copy");
  if (rc != kCopyMade)
    __builtin_trap();
  // The copy holds header lines and the body: never more than the article
  // with its line ends doubled.
  long copy = dos::file_length("c:\\user\\copy");
  if (copy < 0 || copy > 2 * static_cast<long>(size) + 2)
    __builtin_trap();
  dos::drop_temp_file("c:\\user\\copy");
  return 0;
}
