// The copy with its 32000-byte blocks, Ctrl-Z removal, empty lines, line
// counts and the temporary pair.
#include "posting/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "posting/temp_pair.h"
#include "posting_fixture.h"

namespace {

using postingtest::run_with_keys;

// Tests write and read host files through t and read(), while the code under test gets the DOS
// path of the same file: t.file("src") is c:\src. A step expected to stay silent runs with no
// keys, one expected to raise a box gets a blank to close it.
class FileOpsTest : public postingtest::PostingTest {};

std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  // 251 does not divide 32000, so a block repeated or swapped shows in the bytes. 0x1a occurs
  // inside the data, first at index 183 (183 * 7 = 1281, and 1281 % 251 = 26), but none of the
  // sizes used here ends on it. A size of 184 would, and the copy would drop that byte.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 % 251);
  return s;
}

TEST_F(FileOpsTest, CopyAcrossBlockEdges) {
  // One byte either side of one full block, the same just past two, and 70123 for two blocks and a
  // rest of 6123.
  const std::size_t sizes[] = {0, 1, 31999, 32000, 32001, 64000, 64001, 70123};
  for (std::size_t n : sizes) {
    std::string data = pattern(n);
    t.file("src", data);
    // The old Ctrl-Z must go before the append, or the new text would lie behind an end-of-file
    // mark. Size 0 shows that it goes even when nothing follows.
    t.file("dst", "head\x1a");
    run_with_keys("", [] { EXPECT_EQ(copy_file("c:\\src", "c:\\dst", CopyMode::kAppend), 0); });
    EXPECT_EQ(read("dst"), "head" + data) << n;
    run_with_keys("", [] { EXPECT_EQ(copy_file("c:\\src", "c:\\dst", CopyMode::kReplace), 0); });
    EXPECT_EQ(read("dst"), data) << n;
  }
}

TEST_F(FileOpsTest, TrailingCtrlZOfTheSourceIsLeftOutAndTheSourceIsOnlyRead) {
  struct Case {
    std::string source, copied;
  };
  // A Ctrl-Z inside the text stays. With 31999 bytes before it, it is the last byte of the first
  // block; with 32000, the two marks arrive alone in the second block, after the text has been
  // read.
  const Case cases[] = {
      {"a\x1a b\x1a\x1a", "a\x1a b"},
      {"\x1a\x1a", ""},
      {std::string(31999, 'x') + "\x1a", std::string(31999, 'x')},
      {std::string(32000, 'y') + "\x1a\x1a", std::string(32000, 'y')},
      {std::string("n\0l\n", 4), std::string("n\0l\n", 4)},
  };
  for (const Case& c : cases) {
    t.file("src", c.source);
    ::chmod(t.host("src").c_str(), 0444);
    run_with_keys("", [] { EXPECT_EQ(copy_file("c:\\src", "c:\\dst", CopyMode::kReplace), 0); });
    EXPECT_EQ(read("dst"), c.copied);
    EXPECT_EQ(read("src"), c.source);
    ::chmod(t.host("src").c_str(), 0644);
  }
}

TEST_F(FileOpsTest, CopyFailures) {
  // A missing source: its message, and nothing is created.
  auto shots = run_with_keys(
      " ", [] { EXPECT_EQ(copy_file("c:\\gone", "c:\\dst", CopyMode::kAppend), -1); });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].contains("!!! SOURCE OPEN ERROR (c:\\gone) !!!"));
  // Neither open may leave a file behind: the source is not created by looking for it, nor the
  // destination when there is nothing to copy.
  EXPECT_FALSE(exists("gone"));
  EXPECT_FALSE(exists("dst"));
  // A destination that is a directory.
  t.file("src", "abc");
  t.dir("adir");
  shots = run_with_keys(
      " ", [] { EXPECT_EQ(copy_file("c:\\src", "c:\\adir", CopyMode::kReplace), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! DEST. OPEN ERROR (c:\\adir) !!!"));
  // A full disk: the destination keeps what it had.
  t.file("src", pattern(40000));
  t.file("dst", "kept");
  // The limit lies past the first 32000-byte block and short of the 40000 bytes, so the failure
  // comes when part of the text is already in the destination and has to be taken back.
  dos::fault::disk_full_after(33000);
  shots =
      run_with_keys(" ", [] { EXPECT_EQ(copy_file("c:\\src", "c:\\dst", CopyMode::kAppend), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! DEST. WRITE ERROR (c:\\dst) !!!"));
  dos::fault::clear();
  EXPECT_EQ(read("dst"), "kept");
}

TEST_F(FileOpsTest, NoMemoryForTheCopyBufferEndsTheReader) {
  t.file("src", "abc");
  ::setenv("TIDEPOOL_FREE_MEMORY", "1000", 1);
  // The copy does not return -1 here but ends the process with status 254. EXPECT_EXIT runs it in
  // a child process, so the test program itself goes on.
  EXPECT_EXIT(run_with_keys(" ", [] { copy_file("c:\\src", "c:\\dst", CopyMode::kAppend); }),
              testing::ExitedWithCode(254), "");
}

TEST_F(FileOpsTest, StripCtrlZ) {
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {{"abc\x1a\x1a\x1a", "abc"}, {"a\x1a b", "a\x1a b"}, {"\x1a", ""}, {"", ""}};
  for (const Case& c : cases) {
    t.file("f", c.before);
    run_with_keys("", [] { EXPECT_EQ(strip_ctrl_z("c:\\f"), 0); });
    EXPECT_EQ(read("f"), c.after);
  }
  // A missing file is left behind empty.
  run_with_keys("", [] { EXPECT_EQ(strip_ctrl_z("c:\\new"), 0); });
  EXPECT_EQ(read("new"), "");
}

TEST_F(FileOpsTest, AppendEmptyLineAndFileExists) {
  run_with_keys("", [] {
    EXPECT_EQ(append_empty_line("c:\\e"), 0);
    // The first call creates the file, the second adds to it.
    EXPECT_EQ(append_empty_line("c:\\e"), 0);
  });
  EXPECT_EQ(read("e"), "\r\n\r\n");
  t.dir("d");
  auto shots = run_with_keys(" ", [] { EXPECT_EQ(append_empty_line("c:\\d"), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T APPEND EMPTY LINE !!!"));
  EXPECT_EQ(file_exists("c:\\e"), 1);
  // A directory does not count as a file, although the name is taken.
  EXPECT_EQ(file_exists("c:\\d"), 0);
  EXPECT_EQ(file_exists("c:\\nothing"), 0);
}

TEST_F(FileOpsTest, CountLines) {
  struct Case {
    std::string text;
    int lines;
  };
  // The long cases fit a reader that takes at most 4049 characters at a time, CR LF being one, and
  // counts each piece as a line: 4048 + 1 fills one piece, 4049 + 1 needs a second, and 8098 + 1
  // makes 4049, 4049 and 1, so 3. An unended last line counts, a NUL splits nothing, and a Ctrl-Z
  // ends the text. The literal is split after \x1a because the a of "after" would be read as
  // another hex digit.
  const Case cases[] = {
      {"", 0},
      {"one\r\ntwo\r\n", 2},
      {"bare\nlf\nends", 3},
      {std::string(4048, 'a') + "\r\n", 1},
      {std::string(4049, 'a') + "\r\n", 2},
      {std::string(4050, 'a') + "\r\n", 2},
      {std::string(8098, 'a') + "\r\n", 3},
      {std::string("nul\0byte\r\nnext\r\n", 16), 2},
      {"before\r\n\x1a"
       "after\r\n",
       1},
  };
  for (const Case& c : cases) {
    t.file("f", c.text);
    EXPECT_EQ(count_lines("c:\\f"), c.lines) << c.text.size();
  }
  auto shots = run_with_keys(" ", [] { EXPECT_EQ(count_lines("c:\\none"), -1); });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T READ NEWS !!!"));
}

TEST_F(FileOpsTest, TempPairNamesAreFreshAndGoAway) {
  t.file("u/TMP1.$$$", "someone else's");
  std::string body, submission;
  {
    TempPair pair;
    ASSERT_EQ(pair.create("c:\\u"), 0);
    // Copied out because the names are needed after the pair is destroyed.
    body = pair.body();
    submission = pair.submission();
    EXPECT_EQ(body.rfind("c:\\u\\TMP", 0), 0u);
    EXPECT_NE(body, "c:\\u\\TMP1.$$$");
    EXPECT_NE(body, submission);
    // Both files exist from the start, which is what reserves their names.
    EXPECT_EQ(file_exists(body), 1);
    EXPECT_EQ(file_exists(submission), 1);
  }
  EXPECT_EQ(file_exists(body), 0);
  EXPECT_EQ(file_exists(submission), 0);
  EXPECT_EQ(read("u/TMP1.$$$"), "someone else's");
  // A kept text leaves its temporary name for the next free one of its
  // series, never taking one that is there.
  t.file("u/DRAFT.001", "an older draft");
  {
    TempPair pair;
    ASSERT_EQ(pair.create("c:\\u"), 0);
    body = pair.body();
    submission = pair.submission();
    t.file("u/" + body.substr(5), "my text");
    t.file("u/" + submission.substr(5), "header and my text");
    // The two series count separately: the body becomes DRAFT.002 because 001 is taken, the
    // submission UNSENT.001.
    pair.keep_body();
    pair.keep_submission();
  }
  EXPECT_EQ(file_exists(body), 0);
  EXPECT_EQ(file_exists(submission), 0);
  EXPECT_EQ(read("u/DRAFT.001"), "an older draft");
  EXPECT_EQ(read("u/DRAFT.002"), "my text");
  EXPECT_EQ(read("u/UNSENT.001"), "header and my text");
  // A directory that cannot take files.
  auto shots = run_with_keys(" ", [] {
    TempPair pair;
    EXPECT_EQ(pair.create("c:\\missing"), -1);
  });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T CREATE TEMPORARY FILE !!!"));
}

// The submission's file cannot be made after the body's: the body goes too,
// and the pair holds no name.
TEST_F(FileOpsTest, ASecondTemporaryFileThatCannotBeMadeLeavesNone) {
  std::string last;
  {
    TempPair probe;
    ASSERT_EQ(probe.create("c:\\u"), 0);
    last = probe.submission();
  }
  // The names count up: the next pair draws the two after these.
  int n = std::stoi(last.substr(last.rfind("TMP") + 3));
  // If the probe drew TMP4 and TMP5, the next body is TMP6 and its submission TMP7, so opening
  // "\TMP7." fails. The closing dot keeps the fault off TMP70.
  dos::fault::fail_opens(1, "\\TMP" + std::to_string(n + 2) + ".");
  auto shots = run_with_keys(" ", [] {
    TempPair pair;
    EXPECT_EQ(pair.create("c:\\u"), -1);
    EXPECT_EQ(pair.body(), "");
    EXPECT_EQ(pair.submission(), "");
  });
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots[0].contains("!!! CAN'T CREATE TEMPORARY FILE !!!"));
  EXPECT_TRUE(std::filesystem::is_empty(t.host("u")));
}

// What a process that ends while a message is being written keeps: the
// newest text of the caller, once, and no temporary file.
TEST_F(FileOpsTest, APairLeftAtTheEndKeepsTheNewestText) {
  struct Case {
    const char* what;
    bool built;
    std::string body, save;  // save empty: the editor left none
    const char* kept;        // the kept file, nullptr for none
    std::string text;
  } cases[] = {
      {"the submission once built", true, "my text", "", "UNSENT.001", "header and my text"},
      {"the body before", false, "my text", "", "DRAFT.001", "my text"},
      {"the editor's save after a hang-up", false, "\r\n", "my text, unsaved", "DRAFT.001",
       "my text, unsaved"},
      {"the editor's save over a submission built after it", true, "\r\n", "my text, unsaved",
       "DRAFT.001", "my text, unsaved"},
      {"nothing written at all", false, "\r\n", "", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A text kept by the case before would push this one to number 002.
    for (const char* name : {"u/UNSENT.001", "u/DRAFT.001"}) ::unlink(t.host(name).c_str());
    TempPair pair;
    ASSERT_EQ(pair.create("c:\\u"), 0);
    std::string body = pair.body().substr(5);
    t.file("u/" + body, c.body);
    // The submission's file is filled in each case, so mark_built alone tells whether it counts as
    // finished.
    t.file("u/" + pair.submission().substr(5), "header and my text");
    if (!c.save.empty())
      t.file("u/" + body + ".save", c.save);
    if (c.built)
      pair.mark_built();
    pair.keep_at_exit();
    std::vector<std::string> left;
    // The pair is still alive here, so what is gone was removed by keep_at_exit and not by the
    // destructor. The whole listing is compared, which also catches a leftover .save file.
    for (const auto& e : std::filesystem::directory_iterator(t.host("u")))
      left.push_back(e.path().filename().string());
    std::vector<std::string> want;
    if (c.kept)
      want.push_back(c.kept);
    EXPECT_EQ(left, want);
    if (c.kept) {
      EXPECT_EQ(read(std::string("u/") + c.kept), c.text);
    }
  }
}

}  // namespace
