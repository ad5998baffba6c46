// "W" on a disk that reports a write error only when the copy is closed: the
// copy is undone (a new file removed, an old one cut back to what it held),
// the box names the file, and no empty line is added behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "articles/article_line.h"
#include "articles/article_list.h"
#include "frame/current_group.h"
#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"
#include "support/fault_guard.h"
#include "support/groups_site.h"
#include "support/reader_state_guard.h"
#include "support/screen_capture.h"

namespace fs = std::filesystem;

namespace {

TEST(WriteTaggedFault, ACopyFailingAtItsCloseIsUndone) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no such file yet
  } const cases[] = {
      {"a new file", nullptr},
      {"a file saved to before", "an older save\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tptest::ReaderStateGuard state;
    tptest::FaultGuard faults;
    tptest::GroupsSite site("w_close");
    site.open_table({tptest::group_spec("alt.test", 12)});
    current_group().name = "alt.test";
    tptest::write_file(site.root + "/news/12", "Subject: s\r\n\r\nbody\r\n");
    ASSERT_EQ(dos::change_dir("c:\\news"), 0);
    const std::string saved = site.root + "/user/SAVED.TXT";
    if (c.before)
      tptest::write_file(saved, c.before);

    ArticleList& list = article_list();
    ASSERT_TRUE(list.allocate(3));
    make_article_line(list.line(0), 12, "someone", "   1", "s");
    list.lineCount = 1;
    list.currentLine = 0;
    list.tagCount = 0;
    // The copy closes the file after its Ctrl-Z check, then after the data.
    dos::fault::fail_closes(1, "SAVED.TXT", 1);
    auto shots = tptest::capture("saved.txt<Enter> ", [&] { list.write_tagged(1); });
    dos::fault::clear();
    list.release();
    group_table().close();

    bool boxed = false;
    for (const auto& s : shots)
      boxed |= s.contains("!!! DEST. WRITE ERROR (c:\\user\\SAVED.TXT) !!!");
    EXPECT_TRUE(boxed);
    if (c.before) {
      EXPECT_EQ(tptest::read_file(saved), c.before);
    } else {
      EXPECT_FALSE(fs::exists(saved));
    }
  }
}

}  // namespace
