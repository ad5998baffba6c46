// Fuzz target: the read-mark lookups: what a page of list lines says was
// read, the mark of a join line as the list loader and the current-group
// lookup read it, and join.RNG as it is read and written again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "articles/article_list.h"
#include "frame/reader.h"
#include "fuzz_site.h"
#include "groups/join_file.h"
#include "groups/read_ranges_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  reader().user.userDir = "c:\\user";
  article_list().allocate(8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArticleList& list = article_list();
  int count = static_cast<int>(size / ArticleLine::kSize);
  if (count > list.capacity())
    count = list.capacity();
  for (int i = 0; i < count; ++i)
    std::memcpy(list.line(i).text, data + i * ArticleLine::kSize, ArticleLine::kSize);
  list.page_reads(count);

  // The bytes as the mark text of a joined group.
  std::string line(reinterpret_cast<const char*>(data), size);
  for (char& c : line) {
    if (c == '\n' || c == '\x1a' || c == '\r')
      c = ' ';
  }
  std::string join = "fuzz.group " + line + "\n";
  fuzzsite::write_file("user/join", reinterpret_cast<const uint8_t*>(join.data()), join.size());
  std::vector<JoinEntry> entries;
  if (JoinFile::read_entries(10, entries) != 0 || entries.empty() || entries[0].mark < 0)
    __builtin_trap();
  JoinFile::Match match = JoinFile::Match::None;
  int32_t mark = 0;
  if (JoinFile::find_line("FUZZ.GROUP", "", match, mark) != 0 || mark < 0)
    __builtin_trap();

  // The bytes as join.RNG: what is kept reads back as itself.
  fuzzsite::write_file("user/join.RNG", data, size);
  ReadRangesFile ranges;
  ranges.load();
  std::string sound = ranges.text();
  fuzzsite::write_file("user/join.RNG", reinterpret_cast<const uint8_t*>(sound.data()),
                       sound.size());
  ranges.load();
  if (ranges.text() != sound)
    __builtin_trap();
  return 0;
}
