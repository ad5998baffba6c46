// Building one page of the article list: the scan of the group directory,
// the threshold, paging and the lines made from the article headers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "articles/article_header.h"
#include "articles/article_list.h"
#include "articles/lowest_numbers.h"
#include "articles/sort_mode.h"
#include "frame/current_group.h"
#include "frame/exit_reader.h"
#include "frame/keyword_filter.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "groups/read_ranges_file.h"
#include "platform/dos/dir_search.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/server_drive.h"

namespace {

constexpr int kLineMemory = 180;  // free bytes each line needs for the menu

// The article number a directory entry names, or 0 when the name is not one:
// only digits, no leading zero, at most the line's 8 digits. Anything else
// would make article_file_name name another file than the one found.
// The name as the directory entry holds it, NUL-terminated.
int32_t number_of_name(const char* name) {
  if (name[0] == '0')
    return 0;
  int32_t n = 0;
  for (int i = 0; name[i] != '\0'; ++i) {
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(name[i])) - '0';
    if (digit > 9 || i == ArticleLine::kNumberDigits)
      return 0;
    n = n * 10 + static_cast<int32_t>(digit);
  }
  return n;
}

int per_page(int capacity) {
  return std::max(1, std::min<int>(reader().config.maxNewsPerPage, capacity - 1));
}

}  // namespace

bool ArticleList::allocate(int maxNewsPerPage) {
  int count = std::max(1, maxNewsPerPage + 1);
  if (!page_.allocate(static_cast<std::size_t>(count) * ArticleLine::kSize))
    return false;
  capacity_ = count;
  tagList.assign(count, 0);
  return true;
}

void ArticleList::release() {
  page_.release();
  capacity_ = 0;
}

ArticleLine& ArticleList::line(int i) {
  return lines()[i];
}

ArticleLine* ArticleList::lines() {
  return reinterpret_cast<ArticleLine*>(page_.data());
}

int ArticleList::read_header(int32_t number) {
  dos::File file;
  // The bytes as they are on disk, in one read into the file's buffer; the
  // parse gives them the meaning of text mode.
  static_assert(kHeaderBytesMax <= dos::File::kReadBuffer);
  std::string_view bytes;
  // Expired since the scan, or unreadable: the caller leaves it out.
  if (file.open_start(std::to_string(number), kHeaderBytesMax, bytes) != 0)
    return -1;
  sizeText = size_text(file.open_length());
  parse_article_bytes(bytes, sender, subject);
  return 0;
}

void ArticleList::make_line(int index, int32_t number) {
  make_article_line(line(index), number, sender, sizeText, subject);
}

int ArticleList::fill_page(LowestNumbers& lowest, int perPage, bool filtered) {
  int made = 0;
  int found = lowest.count();
  for (int i = 0; i < found && made < perPage; ++i) {
    // The files of each stretch of a page are announced before they are
    // read: a drive that can fetch their starts together does.
    if (i % perPage == 0) {
      int last = std::min(found, i + perPage) - 1;
      int32_t low = lowest.nth(i, perPage);
      dos::expect_numbered_files(low, lowest.nth(last, perPage));
    }
    int32_t number = lowest.nth(i, perPage);
    lastPlaced = number;
    if (read_header(number) != 0) {
      // As if the scan had not found it.
      --foundCount;
      continue;
    }
    if (!filtered || keyword_filter().matches(subject)) {
      make_line(made++, number);
    } else {
      hidden_.push_back(number);
    }
  }
  return made;
}

int ArticleList::build() {
  Reader& r = reader();
  if (capacity_ <= 0)
    return kBackToGroups;  // no page buffer: start-up did not allocate it
  int limit = std::max(0, r.config.maxNewsPerGroup);
  dos::TrackedBuffer numberArray;
  if (!numberArray.allocate(static_cast<std::size_t>(limit + 1) * sizeof(int32_t))) {
    MessageBox::show("!!! MEMORY OVERFLOW ERROR !!!");
    exit_reader(-2);
  }
  auto* numbers = reinterpret_cast<int32_t*>(numberArray.data());

  if (!show_new()) {
    threshold = pageMark;
  } else {
    // The join mark may have passed the page mark: ranges read on later
    // pages can close the gap behind it.
    threshold = std::max(pageMark, current_group().readMark);
  }

  mode = kView;
  std::fill(tagList.begin(), tagList.end(), 0);
  tagCount = 0;
  lineCount = 0;
  hidden_.clear();

  // The lowest numbers above the threshold, whatever the directory order:
  // the page mark later takes the page's numbers as read, so no lower
  // unseen article may be left out.
  LowestNumbers lowest(numbers, limit, threshold);
  // Every normal file is offered: a name of digits only is what "*." would
  // have matched, and number_of_name takes nothing else. The listing goes
  // through the page's lines, which are filled from the start only
  // afterwards.
  dos::scan_files("*",
                  [](void* to, const char* name) {
                    static_cast<LowestNumbers*>(to)->offer(number_of_name(name));
                  },
                  &lowest, {page_.data(), page_.size()});
  foundCount = static_cast<int16_t>(lowest.count());

  int perPage = per_page(capacity_);
  bool filtered = keyword_filter().active;
  lineCount = static_cast<int16_t>(fill_page(lowest, perPage, filtered));
  if (!filtered)
    pageCount = static_cast<int16_t>(foundCount / perPage + (foundCount % perPage ? 1 : 0));
  if (lineCount == 0 && foundCount == 0) {
    numberArray.release();
    MessageBox::show("!!! NO NEWS ARE GOOD NEWS !!!");
    pageMark = 0;
    return kBackToGroups;
  }
  if (keyword_filter().active) {
    if (lineCount == 0) {
      numberArray.release();
      MessageBox::show("!!! NO MORE NEWS WITH FILTER !!!");
      pageMark = 0;
      return kBackToGroups;
    }
  }
  numberArray.release();

  sort_lines(lines(), lineCount, r.setup.sortType, r.setup.subjectCompareLength);

  if (dos::free_memory() < static_cast<long>(lineCount) * kLineMemory) {
    MessageBox::show("!!! OUT OF MEMORY, YOU CAN'T GET ALL NEWS !!!");
    // A page is never left empty: the commands work on its current line.
    int kept = std::max(1, lineCount / 4);
    for (int i = kept; i < lineCount; ++i) hidden_.push_back(article_number(line(i)));
    lineCount = static_cast<int16_t>(kept);
  }
  mark_read_before();
  return kReady;
}

void ArticleList::mark_read_before() {
  newCount = lineCount;
  if (!show_new())
    return;
  ReadRangesFile file;
  file.load();
  ReadRanges read = file.of(current_group().name);
  if (read.empty())
    return;
  for (int i = 0; i < lineCount; ++i) {
    if (read.contains(article_number(line(i)))) {
      line(i).text[ArticleLine::kReadMark] = 'R';
      --newCount;
    }
  }
}

ArticleList& article_list() {
  static ArticleList list;
  return list;
}
