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
#include "posting/binary_parts.h"
#include "posting/edited_body.h"
#include "posting/file_ops.h"
#include "posting/intake_run.h"
#include "posting/mail_binary_part.h"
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

// The parts with the comment in front of the first; their count.
int encode_parts(const std::string& binaryPath, const std::string& comment) {
  const Reader& r = reader();
  const std::string& home = r.user.userDir;
  int lines = count_lines(comment);
  remove_binary_parts(home);
  char room[16];
  std::snprintf(room, sizeof room, "%d", lines + 1);
  kit::set_cursor(0, 0);
  ChildRunner::run("uuencode", "/c" + r.config.uuencodeCommand + " -h " + room + " " + binaryPath +
                                   " " + binary_part_base(home));
  enter_news_dir();
  std::string single = home + "\\$$$.UUE";
  std::string first = binary_part_path(home, 1);
  if (dos::file_length(single) >= 0)
    dos::rename_file(single, first);
  if (copy_file(first, comment, CopyMode::kAppend) == 0)
    dos::remove_file(first);
  dos::rename_file(comment, first);
  return count_binary_parts(home);
}

// One part as an article. A part whose extra-header question was left is
// not sent; the next part asks again. -1 when RNEWS could not be started:
// this part and the later ones stay.
int post_part(const std::string& part, const std::string& submission, const std::string& subject,
              const ResolvedGroup& group) {
  const Reader& r = reader();
  // The Lines header counts this part's own body, as an ordinary posting's.
  int lines = count_lines(part);
  int written = write_news_header(part, submission, r.user.loginName, subject, group.name, "",
                                  static_cast<int16_t>(lines), header_fields_of(group.record));
  if (written == kHeaderAbandoned)
    return 0;
  if (written == kHeaderWritten) {
    int started = run_intake("rnews", "/cRNEWS <" + submission + " >NUL:");
    enter_news_dir();
    if (started != 0)
      return -1;
  }
  dos::remove_file(part);
  dos::remove_file(submission);
  return 0;
}

void send_parts(int count, const std::string& file, const std::string& submission,
                const ResolvedGroup& group, bool moderated) {
  const Reader& r = reader();
  const std::string& home = r.user.userDir;
  std::string sig = group.sig.empty() ? "" : home + "\\" + group.sig;
  bool hasSig = !sig.empty() && file_exists(sig) && dos::file_length(sig) >= 0;
  if (hasSig)
    strip_ctrl_z(sig);
  for (int k = 1; k <= count; ++k) {
    std::string part = binary_part_path(home, k);
    char progress[40];
    std::snprintf(progress, sizeof progress, "\nRNEWS part %d/%d", k, count);
    kit::console_write(progress);
    kit::refresh();
    strip_ctrl_z(part);
    append_empty_line(part);
    if (hasSig)
      copy_file(sig, part, CopyMode::kAppend);
    if (moderated) {
      if (mail_binary_part(part, submission, r.user.loginName, k - 1, count, file) != 0)
        return;
      continue;
    }
    char subject[64];
    std::snprintf(subject, sizeof subject, "- %s (%03d/%03d) automated post", file.c_str(), k,
                  count);
    if (post_part(part, submission, subject, group) != 0)
      return;
  }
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

  ResolvedGroup group = resolve_posting_group(name, find);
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

  int count = encode_parts(r.user.userDir + "\\" + file, pair.body());
  send_parts(count, file, pair.submission(), group, moderated == 1);
  kit::park_cursor();
}
