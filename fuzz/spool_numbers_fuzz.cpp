// Fuzz target: the article numbers the page takes from the names in a group
// directory. The input names up to four files (cut at NUL and "/") beside
// article 1; every line of the page built must name a file that is there,
// under the very name found.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "articles/article_line.h"
#include "articles/article_list.h"
#include "frame/current_group.h"
#include "frame/reader.h"
#include "fuzz_site.h"
#include "platform/dos/drives.h"

namespace {

const char kHeader[] = "Subject: s\r\n\r\nbody\r\n";

void put(const std::string& name) {
  fuzzsite::write_file("group/" + name, reinterpret_cast<const uint8_t*>(kHeader),
                       sizeof kHeader - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  ::mkdir(fuzzsite::host_path("group").c_str(), 0755);
  put("1");
  if (dos::change_dir("c:\\group") != 0)
    __builtin_trap();
  Reader& r = reader();
  r.config.maxNewsPerPage = 8;
  r.config.maxNewsPerGroup = 100;
  article_list().allocate(8);
  current_group().readMark = 0;
  show_new() = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::set<std::string> names{"1"};
  std::vector<std::string> made;
  std::size_t start = 0;
  while (start <= input.size() && made.size() < 4) {
    std::size_t end = input.find_first_of(std::string("\0/", 2), start);
    std::string name =
        input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!name.empty() && name != "." && name != ".." && name.size() < 200 && !names.count(name)) {
      put(name);
      names.insert(name);
      made.push_back(name);
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  ArticleList& list = article_list();
  list.pageMark = 0;
  if (list.build() != ArticleList::kReady || list.lineCount < 1)
    __builtin_trap();  // article 1 is always there
  for (int i = 0; i < list.lineCount; ++i) {
    const ArticleLine& line = list.line(i);
    int32_t number = article_number(line);
    if (number < 1 || number > ArticleLine::kMaxNumber || !names.count(article_file_name(line)))
      __builtin_trap();
  }
  for (const std::string& name : made) ::unlink(fuzzsite::host_path("group/" + name).c_str());
  return 0;
}
