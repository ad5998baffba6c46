// Editing, signing and handing over an article.
#include "posting/article_submission.h"

#include <string>

#include "frame/child_runner.h"
#include "frame/confirm_box.h"
#include "frame/directories.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/window.h"
#include "posting/edited_body.h"
#include "posting/file_ops.h"
#include "posting/intake_run.h"
#include "posting/mail_handover.h"
#include "posting/moderated_question.h"
#include "posting/outgoing_header.h"
#include "posting/posting_group_fields.h"

namespace {

// Takes a body file from the editor to its destination. The text is checked and finished in place;
// then a moderated article is mailed, while any other gets a header in the submission file and is
// fed to RNEWS if the caller agrees. The steps build on each other: the header needs the line
// count, and the count needs the signature already in the body.
constexpr std::size_t kMaxCommandTail = 128;

void append_signature(const std::string& body, const std::string& sig) {
  if (sig.empty())
    return;
  std::string path = reader().user.userDir + "\\" + sig;
  // A directory opens on this host too; only a file is a signature.
  if (file_exists(path) && dos::file_length(path) >= 0)
    copy_file(path, body, CopyMode::kAppend);
}

// The window the lists drew in, from its line 15 down.
void clear_lower_lines() {
  kit::Window* window = kit::Window::current();
  std::string blanks(static_cast<std::size_t>(window->inner_width()), ' ');
  for (int row = 15; row < window->inner_height(); ++row) window->write(row, 0, blanks);
}

}  // namespace

void edit_and_submit(TempPair& pair, const ArticleSubmission& article) {
  const Reader& r = reader();
  std::string edit = "/c" + r.config.editorCommand + " " + pair.body() + " >NUL:";
  if (edit.size() > kMaxCommandTail) {
    MessageBox::show("!!! EDIT CMD-LINE TO LONG !!!");
    pair.keep_body();
    return;
  }
  ChildRunner::run("edit", edit);
  enter_news_dir();
  if (check_edited_body(pair.body()) != 0)
    return;

  strip_ctrl_z(pair.body());
  append_empty_line(pair.body());
  append_signature(pair.body(), article.sig);
  int lines = count_lines(pair.body());
  clear_lower_lines();

  if (article.moderated) {
    int mailed = mail_to_moderator(pair.body(), pair.submission(), r.user.loginName,
                                   article.subject, moderatorAddress);
    if (mailed == kModeratorKeepBody)
      pair.keep_body();
    else if (mailed == kModeratorKeepSubmission)
      pair.keep_submission();
    pair.remove();
    return;
  }

  int written = write_news_header(pair.body(), pair.submission(), r.user.loginName, article.subject,
                                  article.newsgroups, article.references,
                                  static_cast<int16_t>(lines), header_fields_of(article.record));
  if (written == kHeaderAbandoned)
    return;
  if (written == kHeaderFailed) {
    // Nothing can be sent; the caller's text stays for another try.
    pair.keep_body();
    return;
  }
  pair.mark_built();

  std::string rnews = "/cRNEWS <" + pair.submission() + " >NUL:";
  if (ask_send()) {
    if (article.limitRnewsCommand && rnews.size() > kMaxCommandTail) {
      MessageBox::show("!!! RNEWS CMD-LINE TO LONG !!!");
      pair.keep_submission();
      return;
    }
    // Not handed over: the submission is kept (by RNEWS or as UNSENT.nnn),
    // the one copy of the caller's text.
    if (hand_over("rnews", rnews, pair.submission()) != kHandedOver)
      pair.keep_submission();
  }
  enter_news_dir();
  pair.remove();
}
