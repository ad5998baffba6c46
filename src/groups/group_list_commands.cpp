// The group list's command keys, status line, quit question and help screen.
#include <algorithm>
#include <cstdio>

#include "frame/centred_box.h"
#include "frame/confirm_box.h"
#include "frame/current_group.h"
#include "frame/directories.h"
#include "frame/keyword_filter.h"
#include "frame/reader.h"
#include "frame/setup_menu.h"
#include "frame/sort_choice.h"
#include "frame/text_utils.h"
#include "groups/group_list.h"
#include "groups/group_removal.h"
#include "groups/help_screen.h"
#include "groups/insert_screen.h"
#include "groups/posting_lookup.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "posting/post_article.h"
#include "posting/post_binary.h"

// Runs the command of one key for the highlighted entry and then redraws the status line, since
// commands such as A change what it shows. Only Q and X give -1. B, P and K need a live entry and
// otherwise return 0 at once, with nothing redrawn.
int GroupList::dispatch(int key) {
  // Letters are folded so that 'q' and 'Q' meet one case. Codes from 256 up stay whole: cut to a
  // char, 337 would become 81, which is 'Q'.
  int command = key < 256 ? dos::upper_ascii(static_cast<char>(key)) : key;
  // The range tests come first, so entry() is not asked for index -1 or for a row of an empty
  // list.
  bool dead = highlight < 0 || highlight >= count || is_dead(entry(highlight));
  switch (command) {
    case '1':
      keyword_filter().edit();
      break;
    case '2':
      keyword_filter().active = 0;
      break;
    case '?':
    case 'H':
      show_help();
      break;
    case 'A':
      show_new() = show_new() ? 0 : 1;
      break;
    case 'B': {
      if (dead)
        return 0;
      std::string name = entry(highlight);
      // "rec.music *" is posted to as "rec.music"; without a blank, find() gives npos and substr()
      // keeps the whole text.
      post_binary(name.substr(0, name.find(' ')), posting_group_finder());
      enter_news_dir();
      kit::clear_screen(7);
      break;
    }
    case 'P': {
      if (dead)
        return 0;
      std::string name = entry(highlight);
      // The first blank also drops the " *" of a group missing from the table.
      post_article(name.substr(0, name.find(' ')), posting_group_finder());
      enter_news_dir();
      kit::clear_screen(7);
      break;
    }
    case 'E':
    case 'S':
      choose_sort_mode();
      break;
    case 'I':
      kit::set_last_highlight(highlight);
      InsertScreen::run();
      // The insert screen's menu moved the shared highlight; the reload
      // keeps the list's own index.
      kit::set_last_highlight(highlight);
      break;
    case 'K':
      if (dead)
        return 0;
      // A removed group's entry is overwritten with kDead but keeps its row, so the other indexes
      // hold and a second K there stops at the test above.
      GroupRemoval::remove(highlight);
      break;
    case 'Q':
    case 'X':
      return -1;
    case 'Z':
      SetupMenu::run({});
      break;
    default:
      break;
  }
  draw_status();
  return 0;
}

void GroupList::draw_status() {
  // Indexed by sortType, 0 to 3, so the order of the names matters.
  static const char* const kSortNames[] = {"Sort by time          ", "Sort by follow/subject",
                                           "Sort by subject       ", "No sort               "};
  int sort = reader().setup.sortType;
  // A damaged setup file may hold any number; show the first order then.
  std::string line = kSortNames[(sort >= 0 && sort <= 3) ? sort : 0];
  pad_to(line, 68);
  line += show_new() ? "* SHOW NEW *" : "* SHOW ALL *";
  line = dos::upper_ascii(line);
  // The whole row is blanked first, so nothing of an earlier, longer text stays behind the new
  // one.
  kit::fill(0, 0, 0, kit::kCols - 1, ' ', 7);
  kit::put_text(0, 0, line, 7);
  kit::park_cursor();
}

int GroupList::ask_quit() {
  return ConfirmBox::ask(" THAT'S ALL NEW NEWS, QUIT NOW (Y/N) ? ", ConfirmBox::kKeepScreen);
}

void GroupList::show_help() {
  // These texts are kept in step with the cases of dispatch() by hand; <RETURN> has no case there.
  static const HelpLine kLines[] = {
      {6, "1        : Set filter"},
      {7, "2        : Reset filter"},
      {8, "I        : Insert new newsgroup"},
      {9, "K        : Kill newsgroup"},
      {10, "S, E     : Set sort for news"},
      {11, "P        : Post to group"},
      {12, "B        : Post a binary to group"},
      {13, "A        : Show all article / only new"},
      {14, "Z        : Setup"},
      {15, "?, H     : This helpmenu"},
      {16, "<RETURN> : View newsgroup"},
      {18, "Q, X     : End newsreader"},
  };
  char title[32];
  // Two decimals are printed, so 1.5 reads "V1.50"; snprintf cuts the title to 31 characters and
  // the terminator.
  std::snprintf(title, sizeof title, "TIDEPOOL V%1.2f", kReaderVersion);
  const HelpLine headings[] = {{0, title}, {2, "Help Menu"}, {3, "=========="}};
  show_help_screen(headings, kLines);
}
