// The article list screen: status line, list menu, help screen, the tag list
// and the command keys.
#include <cstdio>
#include <memory>

#include "articles/article_list.h"
#include "articles/sort_mode.h"
#include "frame/current_group.h"
#include "frame/directories.h"
#include "frame/keyword_filter.h"
#include "frame/reader.h"
#include "frame/setup_menu.h"
#include "frame/text_utils.h"
#include "groups/group_list.h"
#include "groups/group_removal.h"
#include "groups/posting_lookup.h"
#include "groups/read_marks.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/key_source.h"
#include "platform/kit/menu.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "posting/mail_article.h"
#include "posting/post_article.h"
#include "posting/post_binary.h"
#include "posting/post_follow_up.h"

namespace {

// The title is built once per run, before the menu loop; the commands that change the filter end
// the list, so the next run builds it anew.
std::string list_header(const ArticleList& list) {
  char buf[128];
  const char* shown = show_new() ? "* SHOW NEW *" : "* SHOW ALL *";
  // build works out pageCount only when no filter is active, so the filtered title shows no page
  // count, which could be left over from an earlier page.
  if (keyword_filter().active) {
    std::snprintf(buf, sizeof buf,
                  "     Name    Size     Filter active   Subject     %s   New: %4d ", shown,
                  list.lineCount);
  } else {
    std::snprintf(buf, sizeof buf,
                  "     Name    Size     Pages: %2d      Subject     %s   New: %4d ",
                  list.pageCount, shown, list.lineCount);
  }
  return buf;
}

// The group name at the start of a group list entry.
std::string group_entry_name(int index) {
  std::string name = group_list().entry(index);
  // An entry without a blank is taken whole: find then gives npos, and substr runs to the end.
  return name.substr(0, name.find(' '));
}

// After a command that ran outside programs.
void back_to_news_dir() {
  // Article files are opened by their bare number, relative to the current directory, so the
  // directory is set again before the list goes on.
  enter_news_dir();
  kit::clear_screen(7);
}

// One help line: `row` counts from the window's corner, `left` goes to column 2 and `right` to
// column 42.
struct HelpRow {
  int row;
  const char* left;
  const char* right;
};

// Text only: the keys themselves are handled in ArticleList::command, except RETURN, which reaches
// choose through the menu's action.
constexpr HelpRow kHelpRows[] = {
    {5, "1        : Set filter", "2        : Reset filter"},
    {6, "V        : Set view mode", "P        : Post"},
    {7, "T        : Set tag mode", "B        : Post binary"},
    {8, "D        : View", "S        : Forward news as mail"},
    {9, "A        : Tag / untag all", "F        : Followd news"},
    {10, "Y        : Tag / untag", "G        : Group select"},
    {11, "W        : Write taged files", "K        : Kill group"},
    {12, "^        : Write taged files as bin", "N        : Next page / group"},
    {13, "R        : Set all to read", "O        : View all taged mails"},
    {14, "U        : Set one to unread", "?, H     : This helpmenu"},
    {15, "C        : Set all to unread", "<RETURN> : View or tag/untag news,"},
    {16, "E        : Set sort for news", "           look mode"},
    {17, "Z        : Setup", "Q, X     : End newsreader"},
};

}  // namespace

void ArticleList::show_status() {
  std::string name = current_group().name;
  // A long name keeps its end: 60 characters become "..." and the last 55, 58 in all. With "Group:
  // " that makes 65, so the mode text still starts at column 70.
  if (name.size() > 58)
    name = "..." + name.substr(name.size() - 55);
  std::string text = "Group: " + name;
  pad_to(text, 70);
  text += mode == kTag ? "Mode: TAG " : "Mode: VIEW";
  kit::fill(0, 0, 0, kit::kCols - 1, ' ', 7);
  kit::put_text(0, 0, text, 7);
}

void ArticleList::show_help() {
  kit::Window window(0, 0, 24, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  // Rows and columns here count from the window's corner: the title sits on
  // the top border line and its underline on the row right under it.
  window.write_frame_centered(0, "Help Menu", 15);
  window.write_frame_centered(1, "=========", 7);
  for (const HelpRow& h : kHelpRows) {
    window.write_frame(h.row, 2, h.left, 7);
    window.write_frame(h.row, 42, h.right, 7);
  }
  window.write_frame_centered(22, "PRESS ANY KEY", 7);
  kit::park_cursor();
  kit::get_key();
  window.hide();
}

// Keeps two records in step: the 'M' in the line's text and the line's index among the first
// tagCount entries of tagList. New tags go to the end, so the list holds the order of tagging
// until resort rebuilds it. An index off the page is ignored.
void ArticleList::toggle_tag(int index) {
  if (index < 0 || index >= lineCount)
    return;
  for (int i = 0; i < tagCount; ++i) {
    if (tagList[i] == index) {
      for (int k = i; k + 1 < tagCount; ++k) tagList[k] = tagList[k + 1];
      tagList[--tagCount] = 0;
      line(index).text[ArticleLine::kTagMark] = ' ';
      return;
    }
  }
  if (tagCount >= static_cast<int>(tagList.size()))
    return;
  tagList[tagCount++] = static_cast<int16_t>(index);
  line(index).text[ArticleLine::kTagMark] = 'M';
}

// Sorting moves the lines, so the indexes in tagList no longer fit. The marks are part of the line
// text and move with it, which lets the list be rebuilt from them, now in line order.
void ArticleList::resort(int count) {
  if (count > capacity_)
    count = capacity_;
  sort_lines(lines(), count, reader().setup.sortType, reader().setup.subjectCompareLength);
  tagCount = 0;
  for (int i = 0; i < count; ++i) {
    if (line(i).tagged() && tagCount < static_cast<int>(tagList.size())) {
      tagList[tagCount++] = static_cast<int16_t>(i);
    }
  }
}

void ArticleList::choose(int index) {
  if (mode == kView) {
    view(index);
  } else {
    toggle_tag(index);
  }
}

// Call it after leave: it may replace the result set there with kEndReader when next_new gives no
// further group.
void ArticleList::next_group() {
  GroupList& groups = group_list();
  groups.highlight = current_group().index;
  int next = groups.next_new();
  if (next >= 0) {
    groups.highlight = next;
    current_group().index = next;
  } else {
    result = kEndReader;
  }
}

// The highest article number among the lines marked 'R', or nothing when none is. The page may be
// sorted by something other than the number, so every line is looked at: 105 read, 98 read and 110
// unread give 105.
std::optional<int32_t> ArticleList::newest_read(int count) {
  std::optional<int32_t> newest;
  for (int i = 0; i < count && lines() != nullptr; ++i) {
    const ArticleLine& l = line(i);
    if (l.text[ArticleLine::kReadMark] != 'R')
      continue;
    int32_t number = article_number(l);
    if (!newest || number > *newest)
      newest = number;
  }
  return newest;
}

// Only sets the result and the flag; run's loop ends once the current command has returned, so a
// caller may still change pageMark or result afterwards.
void ArticleList::leave(int code, bool saveMarks) {
  if (saveMarks)
    ReadMarks::save(newest_read(lineCount));
  result = static_cast<int16_t>(code);
  leave_ = true;
}

void ArticleList::command(int key, int current) {
  switch (key) {
    case '1':
      keyword_filter().edit();
      // The changed filter applies to the whole group, so the next build must not start behind the
      // pages already passed. The marks made on this page are not saved here.
      pageMark = 0;
      leave(kListAgain, false);
      break;
    case '2':
      keyword_filter().active = 0;
      pageMark = 0;
      leave(kListAgain, false);
      break;
    case '?':
    case 'H':
      show_help();
      break;
    case 'A':
      // A single tag is enough to make this key clear them all; only with no tag set does it tag
      // the whole page.
      if (tagCount > 0) {
        for (int i = 0; i < lineCount; ++i) line(i).text[ArticleLine::kTagMark] = ' ';
        std::fill(tagList.begin(), tagList.end(), 0);
        tagCount = 0;
      } else {
        for (int i = 0; i < lineCount; ++i) toggle_tag(i);
      }
      break;
    case 'C':
      // Changes the marks on the page only; they are saved when the list is left.
      for (int i = 0; i < lineCount; ++i) line(i).text[ArticleLine::kReadMark] = ' ';
      break;
    case 'D':
      view(current);
      break;
    case 'E':
      choose_sort_mode();
      resort(lineCount);
      break;
    case 'F':
      if (current >= 0 && current < lineCount)
        post_follow_up(article_file_name(line(current)), current_group().name,
                       posting_group_finder());
      back_to_news_dir();
      break;
    case 'G':
      pageMark = 0;
      leave(kBackToGroups, true);
      break;
    case 'K': {
      int index = current_group().index;
      GroupRemoval::remove(index);
      // The group counts as removed only if its entry now begins with "####"; otherwise the list
      // stays open.
      if (group_list().entry(index).rfind("####", 0) == 0) {
        pageMark = 0;
        leave(kListAgain, true);
        next_group();
      }
      break;
    }
    case 'N':
      leave(kListAgain, true);
      // Articles remain beyond this page when fewer lines are shown than were found. With 45
      // found, 20 shown and lastPlaced 120, pageMark becomes 120 and the next build takes only
      // numbers above it. Otherwise the group is done and the mark is cleared for the next one.
      if (lineCount < foundCount) {
        pageMark = lastPlaced;
      } else {
        pageMark = 0;
        next_group();
      }
      break;
    case 'O':
      // Goes by the marks, so the articles are viewed in line order and not in the order they were
      // tagged.
      for (int i = 0; i < lineCount; ++i) {
        if (line(i).tagged())
          view(i);
      }
      for (int i = 0; i < lineCount; ++i) line(i).text[ArticleLine::kTagMark] = ' ';
      std::fill(tagList.begin(), tagList.end(), 0);
      tagCount = 0;
      break;
    case 'B':
      post_binary(group_entry_name(current_group().index), posting_group_finder());
      back_to_news_dir();
      break;
    case 'P':
      post_article(group_entry_name(current_group().index), posting_group_finder());
      back_to_news_dir();
      break;
    case 'Q':
    case 'X':
      pageMark = 0;
      leave(kEndReader, true);
      break;
    case 'R':
      for (int i = 0; i < lineCount; ++i) line(i).text[ArticleLine::kReadMark] = 'R';
      break;
    case 'S':
      if (current >= 0 && current < lineCount)
        mail_article(article_file_name(line(current)));
      enter_news_dir();
      kit::clear_screen(7);
      break;
    case 'T':
      mode = kTag;
      break;
    case 'U':
      line(current).text[ArticleLine::kReadMark] = ' ';
      break;
    case 'V':
      mode = kView;
      break;
    case 'W':
      write_tagged(lineCount);
      kit::clear_screen();
      break;
    case 'Y':
      toggle_tag(current);
      break;
    case 'Z':
      // resort reads the sort type and compare length from the setup, so the callback can apply
      // changed values to the open page.
      SetupMenu::run([this, count = lineCount] {
        if (count > 0)
          resort(count);
      });
      break;
    case '^':
      decode_tagged(lineCount);
      kit::clear_screen();
      break;
    default:
      break;
  }
}

int ArticleList::run() {
  if (build() != kReady)
    return kBackToGroups;

  kit::MenuOptions options;
  // The command keys, '^' and the digits among them, lie between '!' and 'z'. Lower-case letters
  // are included and are folded to upper case before command sees them.
  options.leaveLo = '!';
  options.leaveHi = 'z';
  options.firstCharSelect = false;
  // The article list moves with the six plain keys only.
  options.ctrlMovement = false;
  // Every line shows the same fixed width.
  options.longestText = ArticleLine::kEnd - ArticleLine::kReadMark;
  // Line i has the value i; choosing it views or tags it and keeps the list.
  auto menu = std::make_unique<kit::Menu>(
      1, 1, lineCount, [this](int i) { return line(i).shown(); }, 0, options);
  menu->set_action([this](int value) {
    choose(value);
    return false;
  });
  menu->set_title(list_header(*this), 15);
  menu->set_border(kit::kDoubleBorder, 7);
  menu->set_highlight(0);

  // The list object outlives a run, so the flag and result of the previous one are reset here.
  leave_ = false;
  result = kBackToGroups;
  open_ = true;
  while (!leave_) {
    show_status();
    kit::park_cursor();
    kit::MenuResult r = menu->run();
    // The menu is taken off the screen before the command runs, since commands such as the help
    // draw their own.
    menu->hide();
    int current = menu->highlight();
    currentLine = static_cast<int16_t>(current);
    // The menu's action has already viewed or tagged the line, so there is no key to carry out.
    if (r.chosen)
      continue;
    command(dos::upper_ascii(static_cast<char>(r.key)), current);
    if (!leave_)
      menu->set_highlight(current);
  }
  open_ = false;
  return result;
}

void ArticleList::save_marks_if_open() {
  if (open_)
    ReadMarks::save(newest_read(lineCount));
}
