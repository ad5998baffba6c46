// Saving the caller's read mark of the current group when its article list
// is left.
#include "groups/read_marks.h"

#include "articles/article_list.h"
#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "groups/current_group.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "groups/join_file.h"

void ReadMarks::save(int lineCount) {
  if (!show_new())
    return;
  CurrentGroup& group = current_group();
  GroupTable& table = group_table();
  if (table.find_group(lower_ascii(group.name), true) != 0) {
    MessageBox::show("!!! GROUP NOT IN DATABASE !!!");
    exit_reader(-1);
  }
  std::string name = table.text(table.found_by_alias() ? table.fAlias : table.fGrpName, 80);
  name = upper_ascii(name);
  int32_t high = table.number(table.fHighNum);

  bool anyRead = false;
  int32_t mark = -1;
  ArticleList& articles = article_list();
  for (int i = 0; i < lineCount && articles.lines() != nullptr; ++i) {
    const ArticleLine& line = articles.line(i);
    if (line.text[ArticleLine::kReadMark] != 'R')
      continue;
    int32_t number = static_cast<int32_t>(parse_long(line.text));
    if (!anyRead || number > mark)
      mark = number;
    anyRead = true;
  }

  GroupList& list = group_list();
  auto lower_entry = [&] {
    if (group.index >= 0 && group.index < list.count) {
      list.set_entry(group.index, lower_ascii(list.entry(group.index)));
    }
  };
  if (!anyRead) {
    lower_entry();
    return;
  }
  if (GroupTable::has_new(high, mark))
    lower_entry();
  JoinFile::rewrite(name, JoinFile::Action::SetMark, mark);
}
