// Saving the tagged articles into the caller's directory: as files under a
// typed name ("W"), or as the parts of a binary for the uudecoder ("^").
#include <cstdio>
#include <string>
#include <vector>

#include "articles/article_list.h"
#include "articles/save_name.h"
#include "frame/child_runner.h"
#include "frame/directories.h"
#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "posting/file_ops.h"

namespace {

constexpr int kNameField = 49;
constexpr int kProgressRow = 23;  // the second-last screen row

void show_progress(const std::string& text) {
  kit::put_text(kProgressRow, 0, text, 7);
  kit::refresh();
}

// The typed name; false when the caller left the field without Enter.
bool ask_file_name(std::string& typed) {
  kit::Window window(9, 0, 13, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(1, 1, "Please enter the filename: ");
  std::string work(kNameField, ' ');
  std::vector<kit::Field> fields{{1, 28, &work, std::string(kNameField, '!')}};
  int key = kit::read_form(window, fields);
  window.hide();
  typed = work;
  return key == 13;
}

// The first name from counter on that does not exist yet; counter moves past
// it so that the next article gets the next free number.
std::string next_free(const std::string& base, const char* format, int& counter) {
  char number[16];
  std::string path;
  do {
    std::snprintf(number, sizeof number, format, counter++);
    path = base + number;
  } while (dos::file_exists(path));
  return path;
}

std::string part_base() {
  return reader().user.userDir + "\\$$$";
}

std::string part_path(int k) {
  return part_base() + std::to_string(k) + ".UUE";
}

// The decoder writes where it runs: the caller's own directory.
void enter_home_for_decoder() {
  const std::string& dir = reader().user.userDir;
  std::string path = dir;
  if (dir.size() >= 2 && dir[1] == ':') {
    if (!select_drive(dir[0])) {
      kit::console_write("\n!!! HOME DRIVE NOT FOUND !!!\n");
      exit_reader(-2);
    }
    path = dir.substr(2);
  }
  dos::change_dir(path);
}

}  // namespace

void ArticleList::clear_tags(int count) {
  for (int i = 0; i < count && i < lineCount; ++i) line(i).text[ArticleLine::kTagMark] = ' ';
  std::fill(tagList.begin(), tagList.end(), 0);
  tagCount = 0;
}

void ArticleList::write_tagged(int count) {
  std::vector<int> entries(tagList.begin(), tagList.begin() + tagCount);
  if (entries.empty())
    entries.push_back(currentLine);
  std::string typed;
  if (!ask_file_name(typed))
    return;
  SaveName target;
  if (parse_save_name(typed, target) != 0) {
    MessageBox::show("!!! NOT A VALID NAME !!!");
    return;
  }
  const std::string& home = reader().user.userDir;
  int counter = 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string source = article_file_name(line(entries[i]));
    std::string path;
    switch (target.form) {
      case SaveForm::kNumberedExtension:
        path = next_free(home + "\\" + target.name + ".", "%03d", counter);
        break;
      case SaveForm::kNumberedName:
        path = next_free(home + "\\" + target.name, "%d.UUE", counter);
        break;
      case SaveForm::kOneFile:
        path = home + "\\" + target.name;
        break;
    }
    if (target.form != SaveForm::kOneFile) {
      show_progress("Write: " + path);
      copy_file(source, path, CopyMode::kReplace);
      continue;
    }
    char index[8];
    std::snprintf(index, sizeof index, "%3d", static_cast<int>(i));
    show_progress("Write: " + path + "   " + index);
    // An article that could not be copied leaves no empty line behind.
    if (copy_file(source, path, CopyMode::kAppend) == 0)
      append_empty_line(path);
  }
  clear_tags(count);
}

void ArticleList::decode_tagged(int count) {
  if (tagCount == 0)
    return;
  int parts = tagCount;
  for (int k = 1; k <= parts; ++k) {
    std::string path = part_path(k);
    show_progress("Write: " + path);
    copy_file(article_file_name(line(tagList[k - 1])), path, CopyMode::kReplace);
  }
  enter_home_for_decoder();
  ChildRunner::run("UUDECODE",
                   "/c" + reader().config.uudecodeCommand + " " + part_base() + "1.uue");
  for (int k = 1; k <= parts; ++k) dos::remove_file(part_path(k));
  enter_news_dir();
  clear_tags(count);
}
