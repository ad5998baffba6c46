// The loop between the group list and the article list of the chosen group.
#pragma once

#include <string_view>

// The two screens as the loop sees them; the reader adapts its group list
// and article list, tests put doubles in.
class ListScreens {
 public:
  virtual ~ListScreens() = default;
  // -1 quit, 0 a group was opened (groupDir filled), 2 show the list again.
  virtual int group_list_run(int code) = 0;
  // 0 not loaded, 1 loaded, 2 reload wanted.
  virtual int group_list_state() = 0;
  virtual bool group_list_open_failed() = 0;
  // 0 end the reader, 1 open the group under the highlight, 2 back to the list.
  virtual int article_list_run() = 0;
  virtual void message(std::string_view text) = 0;
};

// Runs until a screen asks to end. 0, or -2 after "!!! NEWS DRIVE NOT FOUND
// !!!" was shown (the caller ends the reader with that status).
int run_main_loop(ListScreens& screens);

// The reader's own screens.
ListScreens& reader_screens();
