// The loop between the group list and the article list, with both screens
// played by a double.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/directories.h"
#include "frame/reader.h"
#include "platform/dos/drives.h"
#include "support/dos_host_tree.h"

namespace {

// One answer of the group list: its result and what it leaves behind.
struct GroupStep {
  int result;
  std::string groupDir = "";
  int state = 1;
  bool openFailed = false;
};

class Screens : public ListScreens {
 public:
  std::vector<GroupStep> groupSteps;
  std::vector<int> articleResults;
  std::vector<int> codesSeen;       // codes handed to the group list
  std::vector<std::string> dirsIn;  // drive:dir while each article list ran
  std::vector<std::string> messages;

  int group_list_run(int code) override {
    codesSeen.push_back(code);
    if (next_ >= groupSteps.size())
      return -1;
    current_ = groupSteps[next_++];
    if (!current_.groupDir.empty())
      reader().groupDir = current_.groupDir;
    return current_.result;
  }
  int group_list_state() override { return current_.state; }
  bool group_list_open_failed() override { return current_.openFailed; }
  int article_list_run() override {
    dirsIn.push_back(std::string(1, static_cast<char>('A' + dos::current_drive())) + ":" +
                     dos::current_dir());
    if (articleRun_ >= articleResults.size())
      return 0;
    return articleResults[articleRun_++];
  }
  void message(std::string_view text) override { messages.emplace_back(text); }

 private:
  std::size_t next_ = 0;
  std::size_t articleRun_ = 0;
  GroupStep current_{0};
};

class MainLoop : public testing::Test {
 protected:
  tptest::DosHostTree t{"mainloop"};
  void SetUp() override {
    t.dir("c");
    t.dir("c/start");
    t.dir("c/news");
    t.dir("c/news/comp");
    t.dir("d");
    t.dir("d/news");
    t.dir("d/news/comp");
    ASSERT_EQ(t.map("C=" + t.host("c") + ";D=" + t.host("d"), "c/start"), 0);
    reader().groupDir = ".";
  }
  std::string here() {
    return std::string(1, static_cast<char>('A' + dos::current_drive())) + ":" + dos::current_dir();
  }
};

TEST_F(MainLoop, QuitAtOnceRunsNoArticleList) {
  Screens s;
  s.groupSteps = {{-1}};
  EXPECT_EQ(run_main_loop(s), 0);
  EXPECT_EQ(s.codesSeen, std::vector<int>{2});
  EXPECT_TRUE(s.dirsIn.empty());
  EXPECT_EQ(here(), "C:\\start");
}

TEST_F(MainLoop, ArticleListRunsInTheGroupsDirectoryAndItsResultIsTheNextCode) {
  Screens s;
  s.groupSteps = {{0, "c:\\news\\comp"}, {0, "d:\\news"}, {0, "news\\comp"}, {-1}};
  s.articleResults = {1, 2, 2};
  EXPECT_EQ(run_main_loop(s), 0);
  EXPECT_EQ(s.codesSeen, (std::vector<int>{2, 1, 2, 2}));
  // Each list runs in its group's directory and the one before comes back
  // afterwards, so a relative directory starts from D:\ again.
  ASSERT_EQ(s.dirsIn.size(), 3u);
  EXPECT_EQ(s.dirsIn[0], "C:\\news\\comp");
  EXPECT_EQ(s.dirsIn[1], "D:\\news");
  EXPECT_EQ(s.dirsIn[2], "D:\\news\\comp");
  EXPECT_TRUE(s.messages.empty());
}

TEST_F(MainLoop, ArticleListEndingTheRunLeavesTheLoop) {
  Screens s;
  s.groupSteps = {{0, "c:\\news\\comp"}, {-1}};
  s.articleResults = {0};
  EXPECT_EQ(run_main_loop(s), 0);
  EXPECT_EQ(s.codesSeen.size(), 1u);
  EXPECT_EQ(here(), "C:\\start");  // the directory saved before the list
}

TEST_F(MainLoop, ReloadOrFailedOpenShowsTheListAgain) {
  Screens s;
  s.groupSteps = {{2, "c:\\news\\comp", 2}, {2, "c:\\news\\comp", 1, true}, {-1}};
  EXPECT_EQ(run_main_loop(s), 0);
  EXPECT_EQ(s.codesSeen, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(s.dirsIn.empty());
}

TEST_F(MainLoop, MissingDirectoryBringsTheListBack) {
  Screens s;
  s.groupSteps = {{0, "c:\\news\\gone"}, {-1}};
  EXPECT_EQ(run_main_loop(s), 0);
  EXPECT_EQ(s.messages, std::vector<std::string>{"!!! NO NEWS ARE GOOD NEWS !!!"});
  EXPECT_EQ(s.codesSeen, (std::vector<int>{2, 2}));
}

TEST_F(MainLoop, MissingDriveEndsWithStatusMinusTwo) {
  Screens s;
  s.groupSteps = {{0, "e:\\news\\comp"}};
  EXPECT_EQ(run_main_loop(s), -2);
  EXPECT_EQ(s.messages, std::vector<std::string>{"!!! NEWS DRIVE NOT FOUND !!!"});
  EXPECT_TRUE(s.dirsIn.empty());
}

}  // namespace

namespace {

TEST_F(MainLoop, DriveExistsOnlyBelowTheCount) {
  EXPECT_TRUE(select_drive('d'));
  EXPECT_EQ(dos::current_drive(), 3);
  EXPECT_FALSE(select_drive('E'));  // the count itself: one past the last drive
  EXPECT_FALSE(select_drive('1'));
  EXPECT_TRUE(select_drive('C'));
}

}  // namespace
