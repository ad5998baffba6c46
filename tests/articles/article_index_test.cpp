// Building a page from the group directory: the lowest numbers above the
// mark whatever the directory order, and articles that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "articles/article_list.h"
#include "articles/lowest_numbers.h"
#include "frame/current_group.h"
#include "frame/reader.h"
#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"
#include "platform/terminal/terminal.h"
#include "support/run_reader.h"

namespace {

// step 0: all at once with finish(); else one by one through nth(), `step`
// more put in order each time the ordered ones run out.
std::vector<int32_t> lowest_of(const std::vector<int32_t>& scan, int capacity, int32_t threshold,
                               int step = 0) {
  std::vector<int32_t> store(static_cast<std::size_t>(std::max(capacity, 0)) + 1, -7);
  LowestNumbers lowest(store.data(), capacity, threshold);
  for (int32_t n : scan) lowest.offer(n);
  if (step == 0) {
    int kept = lowest.finish();
    return std::vector<int32_t>(store.begin(), store.begin() + kept);
  }
  std::vector<int32_t> out;
  for (int i = 0; i < lowest.count(); ++i) out.push_back(lowest.nth(i, step));
  return out;
}

TEST(LowestNumbers, KeepsTheLowestAboveTheThresholdInAnyOrder) {
  struct Case {
    std::vector<int32_t> scan;
    int capacity;
    int32_t threshold;
    std::vector<int32_t> kept;
  };
  const std::vector<Case> cases = {
      {{30, 2, 29, 1, 7, 4, 6, 3}, 3, 0, {1, 2, 3}},
      {{30, 2, 29, 1, 7, 4, 6, 3}, 3, 3, {4, 6, 7}},
      {{5, 4, 3, 2, 1}, 10, 0, {1, 2, 3, 4, 5}},
      {{1, 2, 3}, 0, 0, {}},
      {{0, 0, 9}, 2, -1, {9}},  // 0: a name that is no number
      {{2147483647, 5, 2147483646}, 2, 5, {2147483646, 2147483647}},
      {{}, 4, 0, {}},
  };
  for (const Case& c : cases) {
    for (int step : {0, 1, 2, 100}) {
      EXPECT_EQ(lowest_of(c.scan, c.capacity, c.threshold, step), c.kept)
          << c.capacity << "/" << c.threshold << " step " << step;
    }
  }
  // Every order of a larger scan keeps the same numbers.
  std::vector<int32_t> scan(300);
  std::iota(scan.begin(), scan.end(), 1);
  std::vector<int32_t> expect(scan.begin() + 40, scan.begin() + 140);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::srand(seed);
    for (std::size_t i = scan.size() - 1; i > 0; --i)
      std::swap(scan[i], scan[static_cast<std::size_t>(std::rand()) % (i + 1)]);
    EXPECT_EQ(lowest_of(scan, 100, 40), expect) << seed;
    EXPECT_EQ(lowest_of(scan, 100, 40, 7), expect) << seed;
    // Room for all: never a heap, ordered only as far as read.
    std::vector<int32_t> above(300 - 40);
    std::iota(above.begin(), above.end(), 41);
    EXPECT_EQ(lowest_of(scan, 1000, 40, 7), above) << seed;
  }
}

// A group directory mapped as drive C, the reader set up as start-up does.
class PageBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tptest::make_scratch_dir("page_build");
    setenv("TIDEPOOL_DRIVES", ("C=" + dir_).c_str(), 1);
    std::string err;
    ASSERT_EQ(dos::init_drives(err), 0) << err;
    ASSERT_EQ(dos::change_dir("c:\\"), 0);
    reader().config.maxNewsPerPage = 3;
    reader().config.maxNewsPerGroup = 100;
    ASSERT_TRUE(article_list().allocate(3));
    article_list().pageMark = 0;
    current_group().readMark = 0;
    show_new() = 1;
  }
  void TearDown() override {
    dos::fault::clear();
    article_list().release();
  }
  void add(int number) {
    tptest::write_file(dir_ + "/" + std::to_string(number),
                       "Subject: s" + std::to_string(number) + "\r\n\r\nbody\r\n");
  }
  std::vector<int32_t> page() {
    std::vector<int32_t> numbers;
    for (int i = 0; i < article_list().lineCount; ++i)
      numbers.push_back(article_number(article_list().line(i)));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  std::string dir_;
};

// An article that expired between the scan and its header read is left out
// as if the scan had not found it; the page fills up from the next ones.
TEST_F(PageBuild, ArticleThatCannotBeOpenedIsLeftOut) {
  for (int n : {1, 2, 4, 5, 6}) add(n);
  dos::fault::fail_opens(1, "2");
  ArticleList& list = article_list();
  ASSERT_EQ(list.build(), ArticleList::kReady);
  EXPECT_EQ(page(), (std::vector<int32_t>{1, 4, 5}));
  EXPECT_EQ(list.foundCount, 4);
  EXPECT_EQ(list.pageCount, 2);
  EXPECT_EQ(list.lastPlaced, 5);

  // Nothing readable at all: as an empty group. Its box takes a scripted
  // key, so this runs in a child that keeps the script to itself.
  EXPECT_EXIT(
      {
        dos::fault::fail_opens(5);
        tptest::write_file(dir_ + "/keys", " ");
        setenv("TIDEPOOL_KEYS", (dir_ + "/keys").c_str(), 1);
        std::string err;
        if (kit::init_input(err) != 0)
          std::exit(1);
        std::exit(list.build() == ArticleList::kBackToGroups && list.pageMark == 0 ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
