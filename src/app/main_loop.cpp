// The loop between the group list and the article list of the chosen group.
#include "app/main_loop.h"

#include <string>

#include "articles/article_list.h"
#include "frame/directories.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "groups/group_list.h"
#include "platform/dos/drives.h"

// Each screen's result is carried in code to the next group_list_run; the initial 2 asks for the
// list to be shown.
int run_main_loop(ListScreens& screens) {
  int code = 2;
  do {
    code = screens.group_list_run(code);
    // In a do-while, continue goes to the condition, so a code of 0 ends the loop here too.
    if (screens.group_list_state() == 2 || screens.group_list_open_failed())
      continue;

    const std::string& groupDir = reader().groupDir;
    std::string newsPath = groupDir;
    // For "D:\news" this selects drive D and leaves "\news" for change_dir; without a drive letter
    // the path is used whole.
    if (groupDir.size() >= 2 && groupDir[1] == ':') {
      if (!select_drive(groupDir[0])) {
        screens.message("!!! NEWS DRIVE NOT FOUND !!!");
        return -2;
      }
      newsPath = groupDir.substr(2);
    }
    if (code == -1) {
      code = 0;
      continue;
    }

    // Read after the drive change and restored below whether or not change_dir succeeded; the loop
    // does not switch the drive back.
    std::string saved = dos::current_dir();
    if (dos::change_dir(newsPath) != 0) {
      screens.message("!!! NO NEWS ARE GOOD NEWS !!!");
      code = 2;
    } else {
      code = screens.article_list_run();
    }
    dos::change_dir(saved);
  } while (code != 0);
  return 0;
}

namespace {

class ReaderScreens : public ListScreens {
 public:
  int group_list_run(int code) override { return group_list().run(code); }
  int group_list_state() override { return group_list().state; }
  bool group_list_open_failed() override { return group_list().openFailed; }
  int article_list_run() override { return article_list().run(); }
  void message(std::string_view text) override { MessageBox::show(text); }
};

}  // namespace

ListScreens& reader_screens() {
  static ReaderScreens screens;
  return screens;
}
