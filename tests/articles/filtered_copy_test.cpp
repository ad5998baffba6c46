// The header-filtered copy the viewer gets when keyword 1 is not "ALL".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "articles/article_view.h"
#include "frame/reader.h"
#include "platform/dos/drives.h"
#include "platform/dos/fault_injection.h"
#include "platform/terminal/terminal.h"
#include "support/run_reader.h"

namespace {

// Unused slots stay all zero, so a list shorter than the slot array leaves the rest as empty
// keywords. Copying at most kSlotSize - 1 bytes keeps the last byte of a slot zero, which cuts an
// overlong word but still terminates it. The caller must not pass more words than there are slots.
HeaderKeywords keywords(const std::vector<std::string>& words) {
  HeaderKeywords k;
  std::memset(k.slots, 0, sizeof k.slots);
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::strncpy(k.slots[i], words[i].c_str(), HeaderKeywords::kSlotSize - 1);
  }
  return k;
}

TEST(FilteredCopy, WholeArticleKeywords) {
  // The expected results follow one rule: keyword 1 asks for the whole article when it is a prefix
  // of "ALL" in either case. "aL" and the empty word qualify, "ALLX" is too long and "B" differs.
  // Later keywords do not change this, as the pair "" and "From:" shows.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"ALL"}, true},       {{"all"}, true},   {{"A"}, true},      {{"aL"}, true}, {{""}, true},
      {{"", "From:"}, true}, {{"ALLX"}, false}, {{"From:"}, false}, {{"B"}, false}};
  for (const auto& [words, whole] : cases) {
    EXPECT_EQ(shows_whole_article(keywords(words)), whole) << words[0];
  }
}

TEST(FilteredCopy, KeptLines) {
  // Keywords match without regard to case and only at the start of the line, so "from" takes
  // "From:" but not "X-From:". Without a colon, "SUBJECT" also takes "Subject-Extra:", while the
  // line "Sub" is too short to match.
  HeaderKeywords k = keywords({"SUBJECT", "", "from"});
  struct Case {
    const char* line;
    bool kept;
  } cases[] = {{"Subject: hi\n", true}, {"Subject-Extra: x\n", true},
               {"From: a@b\n", true},   {"X-From: a\n", false},
               {"Sub\n", false},        {"\n", false},
               {"Path: a!b\n", false}};
  for (const auto& c : cases) EXPECT_EQ(header_line_kept(k, c.line), c.kept) << c.line;
  // Keywords after the last non-empty one are not looked at; an empty one in
  // between keeps nothing.
  HeaderKeywords gap = keywords({"Date:", "", "Path:"});
  EXPECT_TRUE(header_line_kept(gap, "Path: x\n"));
  EXPECT_FALSE(header_line_kept(gap, "Subject: x\n"));
  EXPECT_FALSE(header_line_kept(keywords({"Date:", ""}), "X: y\n"));
}

// Maps drive C to a scratch directory and makes its root current, so the bare names given to
// write_filtered_copy, such as "42" and "copy", are files under dir_.
class FilteredCopyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tptest::make_scratch_dir("filtered_copy");
    setenv("TIDEPOOL_DRIVES", ("C=" + dir_).c_str(), 1);
    std::string err;
    ASSERT_EQ(dos::init_drives(err), 0) << err;
    ASSERT_EQ(dos::change_dir("c:\\"), 0);
  }

  // Writes the article, makes the copy with `words`, returns the copy.
  std::string copy_of(const std::string& article, const std::vector<std::string>& words) {
    tptest::write_file(dir_ + "/42", article);
    // One test calls this several times, and the copy is created exclusively: a leftover from the
    // previous case would end the process.
    std::filesystem::remove(dir_ + "/copy");
    // The keywords reach write_filtered_copy through the shared reader state, not as an argument,
    // so they have to be set before the call.
    reader().setup.keywords = keywords(words);
    EXPECT_EQ(write_filtered_copy("42", "copy"), 0);
    return tptest::read_file(dir_ + "/copy");
  }

  std::string dir_;
};

const char kArticle[] =
    "Path: a!b\r\nFrom: joe@host\r\nNewsgroups: alt.test\r\nSubject: Hi\r\n"
    "Date: today\r\nMessage-ID: <1@h>\r\n\r\nbody line\r\nsecond\r\n";

// A string literal with its NUL bytes.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, hence N - 1. Building the string from the pointer alone
  // would stop at the first embedded NUL.
  return std::string(text, N - 1);
}

// One NUL sits inside a line and one starts a line, where C string handling would see an empty
// line.
const std::string kNulHeader =
    bytes("X-Bin: a\0b\r\nFrom: joe\r\n\0Junk: z\r\nSubject: s\r\n\r\nbody\r\n");

TEST_F(FilteredCopyFiles, HeaderLinesInArticleOrderThenBody) {
  struct Case {
    const char* name;
    std::string article;
    std::vector<std::string> words;
    std::string copy;
  } cases[] = {
      {"three keywords",
       kArticle,
       {"Subject:", "Date:", "From:"},
       "From: joe@host\r\nSubject: Hi\r\nDate: today\r\n\r\nbody line\r\nsecond\r\n"},
      {"no match: the body alone", kArticle, {"X-None:"}, "body line\r\nsecond\r\n"},
      {"empty keyword 2 matches nothing",
       kArticle,
       {"Path:", "", "Date:"},
       "Path: a!b\r\nDate: today\r\n\r\nbody line\r\nsecond\r\n"},
      {"no empty line: header only", "From: a\r\nSubject: b\r\n", {"subject"}, "Subject: b\r\n"},
      {"bare line feeds", "From: a\nSubject: b\n\nbody\n", {"Subject:"}, "Subject: b\r\n\nbody\n"},
      {"empty article", "", {"Subject:"}, ""},
      {"body without header", "\r\nbody\r\n", {"Subject:"}, "body\r\n"},
      // NUL bytes in the header neither end it nor cut a line.
      {"NUL bytes in header lines",
       kNulHeader,
       {"From:", "Subject:"},
       "From: joe\r\nSubject: s\r\n\r\nbody\r\n"},
      {"a line with a NUL is kept whole",
       kNulHeader,
       {"X-Bin:"},
       bytes("X-Bin: a\0b\r\n\r\nbody\r\n")},
      // The lines that say how the body is encoded stay, folded ones whole,
      // so that a viewing filter can decode it.
      {"MIME lines kept",
       "From: a\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n"
       " boundary=\"b\"\r\n X-Fold: z\r\ncontent-transfer-encoding: 8bit\r\n"
       "Subject: s\r\n\r\nbody\r\n",
       {"Subject:"},
       "MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n boundary=\"b\"\r\n X-Fold: "
       "z\r\ncontent-transfer-encoding: 8bit\r\nSubject: s\r\n\r\nbody\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(copy_of(c.article, c.words), c.copy) << c.name;
}

TEST_F(FilteredCopyFiles, LongHeaderLinesStayWhole) {
  std::string longLine = "X-Long: " + std::string(3000, 'x') + "\r\n";
  std::string exact = "X-Exact: " + std::string(2047 - 9, 'e') + "\r\n";  // 2047 + line end
  std::string article = longLine + exact + "Subject: s\r\n\r\nbody\r\n";
  EXPECT_EQ(copy_of(article, {"X-Long:", "Subject:"}), longLine + "Subject: s\r\n\r\nbody\r\n");
  EXPECT_EQ(copy_of(article, {"Subject:"}), "Subject: s\r\n\r\nbody\r\n");
  // If the line end were read apart from the 2047 characters, it would look like the empty line
  // closing the header, and "Subject: s" would turn up in the copy as body text.
  EXPECT_EQ(copy_of(article, {"X-Exact:"}), exact + "\r\nbody\r\n");
}

TEST_F(FilteredCopyFiles, ExistingCopyIsNeverFollowed) {
  tptest::write_file(dir_ + "/42", kArticle);
  tptest::write_file(dir_ + "/victim", "keep me");
  std::filesystem::create_symlink(dir_ + "/victim", dir_ + "/link");
  reader().setup.keywords = keywords({"Subject:"});
  // The exclusive create refuses the name and ends the process.
  EXPECT_EXIT(
      {
        // The message box waits for a key: give it none.
        if (!std::freopen("/dev/null", "r", stdin))
          std::exit(1);
        write_filtered_copy("42", "link");
      },
      ::testing::ExitedWithCode(254), "");
  // The call ran in a child process but on the same disk, so a write through the link would show
  // here.
  EXPECT_EQ(tptest::read_file(dir_ + "/victim"), "keep me");
}

TEST_F(FilteredCopyFiles, MissingArticleMakesNoCopy) {
  reader().setup.keywords = keywords({"Subject:"});
  // A missing article is reported by the return value, whereas a name already taken for the copy
  // ends the process.
  EXPECT_EQ(write_filtered_copy("77", "copy2"), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/copy2"));
}

// A copy that cannot be written in full is never handed on: its box is
// shown, the cut copy removed. Every budget of a full disk is tried in a
// child, where the boxes take their keys from a script of their own.
TEST_F(FilteredCopyFiles, FullDiskLeavesNoCutCopy) {
  tptest::write_file(dir_ + "/42", kArticle);
  reader().setup.keywords = keywords({"Subject:", "From:"});
  const std::string whole = "From: joe@host\r\nSubject: Hi\r\n\r\nbody line\r\nsecond\r\n";
  // Exit code 7 is reached only after every budget has passed; 1 means the key script failed to
  // load, 2 a short budget that did not fail cleanly, 3 a sufficient budget without the full copy.
  // The whole copy is 50 bytes, so budgets 0 to 49 must fail and 50 must succeed. The 200 blanks
  // allow four keys for each failure.
  EXPECT_EXIT(
      {
        tptest::write_file(dir_ + "/keys", std::string(200, ' '));
        setenv("TIDEPOOL_KEYS", (dir_ + "/keys").c_str(), 1);
        std::string err;
        if (kit::init_input(err) != 0)
          std::exit(1);
        for (long budget = 0; budget <= static_cast<long>(whole.size()); ++budget) {
          std::filesystem::remove(dir_ + "/copy");
          dos::fault::disk_full_after(budget);
          int rc = write_filtered_copy("42", "copy");
          // The limit is lifted before the result is examined, so it covers the copy alone.
          dos::fault::clear();
          bool exists = std::filesystem::exists(dir_ + "/copy");
          if (budget < static_cast<long>(whole.size()) && (rc != kCopyFailed || exists))
            std::exit(2);
          if (budget == static_cast<long>(whole.size()) &&
              (rc != kCopyMade || tptest::read_file(dir_ + "/copy") != whole))
            std::exit(3);
        }
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
