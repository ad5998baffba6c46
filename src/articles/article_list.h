// The article list: one page of the current group's articles and its screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "articles/article_line.h"
#include "groups/page_reads.h"
#include "platform/dos/memory.h"

class LowestNumbers;

class ArticleList {
 public:
  static constexpr int kEndReader = 0;
  static constexpr int kReady = 0;
  static constexpr int kListAgain = 1;
  static constexpr int kBackToGroups = 2;
  enum Mode : int16_t { kView = 0, kTag = 1 };

  // Start-up: (maxNewsPerPage + 1) lines of 93 bytes. False when it cannot be
  // had.
  bool allocate(int maxNewsPerPage);
  void release();

  // Builds the page for the group in the current directory: kReady or 2.
  int build();
  // Sets sender, sizeText and subject from the article file: 0, or -1 when
  // it cannot be opened.
  int read_header(int32_t number);
  // At most perPage lines from the lowest numbers on, leaving out articles
  // that cannot be read (foundCount counts them no more) and, when filtered,
  // those whose subject the keyword filter does not take; the count made.
  int fill_page(LowestNumbers& lowest, int perPage, bool filtered);

  // 0 end the reader, 1 open the current group again, 2 back to the groups.
  int run();
  void choose(int line);
  void toggle_tag(int line);
  void show_status();
  void show_help();
  void view(int line);
  void resort(int count);
  // "W": the tagged articles (or the highlighted one) into files under a
  // typed name in userDir. "^": the tagged articles as the parts of a binary
  // through the uudecoder, in userDir.
  void write_tagged(int count);
  void decode_tagged(int count);
  // What the marks of the first `count` lines say of the articles examined
  // for the page.
  PageReads page_reads(int count);
  // A hang-up while the list is open ends it as Q does: the page's marks are
  // saved. Nothing happens when no list is open.
  void save_marks_if_open();
  // Carries out a command key of the list (upper case); sets leave_ when the
  // list is to end.
  void command(int key, int current);

  ArticleLine& line(int i);
  ArticleLine* lines();
  int capacity() const { return capacity_; }

  int16_t lineCount = 0;
  int16_t newCount = 0;  // lines not read before the page was built
  int16_t foundCount = 0;
  int16_t pageCount = 0;
  int32_t pageMark = 0;
  int32_t lastPlaced = 0;
  int32_t threshold = 0;
  int16_t mode = kView;
  std::vector<int16_t> tagList;  // room for a whole page
  int16_t tagCount = 0;
  int16_t currentLine = 0;  // the highlighted line when the menu returned
  int16_t result = kBackToGroups;

  // Scratch texts of read_header.
  std::string sender, sizeText, subject;

 private:
  void make_line(int index, int32_t number);
  // Marks "R" the lines whose articles were read before, out of order.
  void mark_read_before();
  void next_group();
  void leave(int code, bool saveMarks);
  void clear_tags(int count);

  dos::TrackedBuffer page_;
  // Examined for the page but not on it: left out by the filter, or by the
  // memory check.
  std::vector<int32_t> hidden_;
  int capacity_ = 0;
  bool leave_ = false;
  bool open_ = false;  // run() is showing the page
};

ArticleList& article_list();
