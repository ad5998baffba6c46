// Posting a binary: the dialog, the comment, the uuencoder and one article
// (or moderator mail) per part.
#include "posting/post_binary.h"

#include <cstdio>

#include "frame/child_runner.h"
#include "frame/confirm_box.h"
#include "frame/directories.h"
#include "frame/home_names.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/screen.h"
#include "posting/binary_part_run.h"
#include "posting/binary_parts.h"
#include "posting/edited_body.h"
#include "posting/file_ops.h"
#include "posting/intake_run.h"
#include "posting/moderated_question.h"
#include "posting/outgoing_header.h"
#include "posting/post_rights.h"
#include "posting/posting_dialog.h"
#include "posting/posting_group_fields.h"
#include "posting/resolve_posting_group.h"
#include "posting/temp_pair.h"

namespace {

constexpr int kFileField = 12;

// Only a file that lies in userDir itself can be posted.
bool binary_in_home(const std::string& file) {
  if (file.empty() || file.find_first_of("\\/:") != std::string::npos)
    return false;
  std::string path = reader().user.userDir + "\\" + file;
  // A directory opens on this host too; only a file is a binary.
  return file_exists(path) && dos::file_length(path) >= 0;
}

// The parts with the comment in front of the first; their count. 0 when the
// encoder failed or made no part (shown): nothing is to be sent then.
int encode_parts(const std::string& binaryPath, const std::string& comment) {
  const Reader& r = reader();
  const std::string& home = r.user.userDir;
  int lines = count_lines(comment);
  remove_binary_parts(home);
  char room[16];
  std::snprintf(room, sizeof room, "%d", lines + 1);
  kit::set_cursor(0, 0);
  int status = ChildRunner::run("uuencode", "/c" + r.config.uuencodeCommand + " -h " + room + " " +
                                                binaryPath + " " + binary_part_base(home));
  enter_news_dir();
  std::string single = home + "\\$$$.UUE";
  std::string first = binary_part_path(home, 1);
  if (dos::file_length(single) >= 0)
    dos::rename_file(single, first);
  // Parts of an encoder that failed may be cut short (a full disk).
  if (status != 0 || dos::file_length(first) < 0) {
    remove_binary_parts(home);
    MessageBox::show(status == -1 ? "!!! CAN'T START THE ENCODER, NOTHING WAS SENT !!!"
                                  : "!!! THE ENCODER MADE NO COMPLETE PARTS, NOTHING WAS SENT !!!");
    return 0;
  }
  if (copy_file(first, comment, CopyMode::kAppend) != 0) {
    remove_binary_parts(home);
    return 0;
  }
  dos::remove_file(first);
  dos::rename_file(comment, first);
  return count_binary_parts(home);
}

}  // namespace

void post_binary(const std::string& entryName, const GroupFinder& find) {
  std::string name;
  if (open_posting(entryName, find, name) != 0)
    return;
  std::string file;
  if (!read_posting_form("Please enter the binaries filename (with out path): ", kFileField, 13,
                         name, file))
    return;
  // The name becomes part of the encoder's command line: it must stay one
  // word there, never a redirection.
  if (!file.empty() && file.find_first_of("\\/:") == std::string::npos && !is_one_word_name(file)) {
    MessageBox::show("!!! A FILENAME WITH BLANKS, < > OR | CAN'T BE USED !!!");
    return;
  }
  if (!binary_in_home(file)) {
    MessageBox::show("!!! FILE NOT FOUND !!!");
    return;
  }

  ResolvedGroup group;
  if (resolve_posting_group(name, find, group) != 0)
    return;
  if (may_post(group.record) != 1)
    return;
  int moderated = ask_moderated(group.name, find, group.record);
  if (moderated == -1)
    return;

  const Reader& r = reader();
  TempPair pair;
  if (pair.create(r.user.userDir) != 0)
    return;
  append_empty_line(pair.body());
  ChildRunner::run("edit", "/c" + r.config.editorCommand + " " + pair.body() + " >NUL:");
  enter_news_dir();
  if (check_edited_body(pair.body()) != 0)
    return;
  strip_ctrl_z(pair.body());
  append_empty_line(pair.body());
  if (ask_send() != 1)
    return;  // the pair takes the comment with it

  BinaryPartRun run;
  run.count = encode_parts(r.user.userDir + "\\" + file, pair.body());
  run.file = file;
  run.submission = pair.submission();
  run.group = group;
  run.moderated = moderated == 1;
  if (run.count == 0) {
    pair.keep_body();  // the caller's comment
  } else {
    pair.mark_built();
    send_binary_parts(run);
  }
  kit::park_cursor();
}
