// Saving the tagged articles into the caller's directory: as files under a
// typed name ("W"), or as the parts of a binary for the uudecoder ("^").
#include <cstdio>
#include <string>
#include <vector>

#include "articles/article_list.h"
#include "articles/save_name.h"
#include "frame/child_runner.h"
#include "frame/current_group.h"
#include "frame/directories.h"
#include "frame/exit_reader.h"
#include "frame/home_names.h"
#include "frame/lines_box.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/posting_lookup.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/dos/scratch_dir.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "posting/file_ops.h"
#include "posting/resolve_posting_group.h"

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

// The open group's signature file, which lies in the caller's directory.
std::string current_signature() {
  PostingGroup record;
  bool byAlias = false;
  if (posting_group_finder()(posting_lookup_name(current_group().name), record, byAlias) != 0)
    return "";
  trim_to(record.sig, 20);
  return record.sig;
}

// A name whose first part is one the reader keeps in the caller's directory
// (the join file, OUT, ...) would append to it or write into it.
bool takes_reserved_name(const std::string& name) {
  std::size_t start = name.find_first_not_of('\\');
  if (start == std::string::npos)
    return false;
  std::string first = name.substr(start, name.find('\\', start) - start);
  return is_reserved_home_name(first, current_signature());
}

// The name the first article gets, below the caller's directory.
std::string first_save_name(const SaveName& target) {
  switch (target.form) {
    case SaveForm::kNumberedExtension:
      return target.name + ".001";
    case SaveForm::kNumberedName:
      return target.name + "1.UUE";
    case SaveForm::kOneFile:
      break;
  }
  return target.name;
}

// The decoder writes where it runs: a fresh directory of the run in the
// caller's directory, so that nothing it makes can take the place of a file
// there.
bool enter_for_decoder(const dos::ScratchDir& scratch) {
  const std::string& dir = scratch.path();
  std::string path = dir;
  if (dir.size() >= 2 && dir[1] == ':') {
    if (!select_drive(dir[0])) {
      kit::console_write("\n!!! HOME DRIVE NOT FOUND !!!\n");
      exit_reader(-2);
    }
    path = dir.substr(2);
  }
  return dos::change_dir(path) == 0;
}

// Moves each decoded file into the caller's directory, unless its name is
// the reader's own, is there already or could not stand as a plain name;
// the lines tell the caller what became of each.
std::vector<std::string> take_decoded_files(const dos::ScratchDir& scratch) {
  const std::string& home = reader().user.userDir;
  std::string sig = current_signature();
  std::vector<std::string> report;
  for (const std::string& name : scratch.entries()) {
    std::string shown = shown_name(name);
    if (!is_one_word_name(name) || name[0] == '.') {
      report.push_back("NOT WRITTEN, NOT A USABLE NAME: " + shown);
    } else if (is_reserved_home_name(name, sig)) {
      report.push_back("NOT WRITTEN, THE READER'S OWN NAME: " + shown);
    } else {
      int moved = scratch.move_out(name, home + "\\" + name);
      if (moved == 0)
        report.push_back("WRITTEN: " + shown);
      else if (moved == 1)
        report.push_back("NOT WRITTEN, A FILE OF THAT NAME IS THERE: " + shown);
      else
        report.push_back("NOT WRITTEN, NOT A PLAIN FILE: " + shown);
    }
  }
  if (report.empty())
    report.push_back("NOTHING WAS DECODED");
  return report;
}

// The decoder's own words (a part missing, a CRC that does not match), as
// lines the box can hold.
void add_decoder_message(const std::string& path, std::vector<std::string>& report) {
  constexpr std::size_t kWidth = 70;
  constexpr std::size_t kMostLines = 8;
  dos::File file;
  if (file.open(path, "r") != 0)
    return;
  std::string text;
  char block[512];
  long n = 0;
  while ((n = file.read(block, sizeof block)) > 0 && text.size() < 4096)
    text.append(block, static_cast<std::size_t>(n));
  std::size_t added = 0;
  for (std::size_t at = 0; at < text.size() && added < kMostLines;) {
    std::size_t end = text.find('\n', at);
    std::string line = shown_name(text.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
    while (!line.empty() && added < kMostLines) {
      std::size_t cut = line.size() <= kWidth ? line.size() : line.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0)
        cut = kWidth;
      report.push_back(line.substr(0, cut));
      ++added;
      line.erase(0, line.find_first_not_of(' ', cut) == std::string::npos
                        ? line.size()
                        : line.find_first_not_of(' ', cut));
    }
  }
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
  if (takes_reserved_name(first_save_name(target))) {
    MessageBox::show("!!! THE READER KEEPS A FILE OF THAT NAME, CHOOSE ANOTHER !!!");
    return;
  }
  const std::string& home = reader().user.userDir;
  int counter = 1;
  auto next_numbered = [&] {
    return target.form == SaveForm::kNumberedExtension
               ? next_free(home + "\\" + target.name + ".", "%03d", counter)
               : next_free(home + "\\" + target.name, "%d.UUE", counter);
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string source = article_file_name(line(entries[i]));
    if (target.form != SaveForm::kOneFile) {
      // Created exclusively: a number another session took meanwhile is
      // skipped, never written over.
      std::string path = next_numbered();
      for (;;) {
        show_progress("Write: " + path);
        if (copy_file(source, path, CopyMode::kNew) != 1)
          break;
        path = next_numbered();
      }
      continue;
    }
    std::string path = home + "\\" + target.name;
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
  dos::ScratchDir scratch;
  std::vector<std::string> report;
  if (scratch.create(reader().user.userDir, "DEC") != 0 || !enter_for_decoder(scratch)) {
    report.push_back("NO DIRECTORY FOR THE DECODER, NOTHING DECODED");
  } else {
    // Beside the decoder's directory, never in it: what is in it is taken as decoded.
    std::string messages = scratch.path() + ".ERR";
    ChildRunner::run(
        "UUDECODE", "/c" + reader().config.uudecodeCommand + " " + part_base() + "1.uue", messages);
    enter_news_dir();
    report = take_decoded_files(scratch);
    add_decoder_message(messages, report);
    dos::remove_file(messages);
  }
  for (int k = 1; k <= parts; ++k) dos::remove_file(part_path(k));
  enter_news_dir();
  clear_tags(count);
  show_lines_box(report);
}
