// Mailing an article, quoted, to its author or any address.
#include "posting/mail_article.h"

#include <vector>

#include "frame/child_runner.h"
#include "frame/confirm_box.h"
#include "frame/directories.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"
#include "posting/edited_body.h"
#include "posting/file_ops.h"
#include "posting/header_value.h"
#include "posting/intake_run.h"
#include "posting/long_entry.h"
#include "posting/mail_handover.h"
#include "posting/mail_rights.h"
#include "posting/out_copy.h"
#include "posting/outgoing_header.h"
#include "posting/quote_article.h"
#include "posting/reply_address.h"
#include "posting/temp_pair.h"

namespace {

constexpr int kEntryWidth = 76;
constexpr std::size_t kEditCommandLimit = 128;

// The destination and subject window; the box stays on the screen. True when
// it was left with Enter.
bool read_destination(std::string& address, std::string& subject) {
  kit::Window window(9, 0, 15, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(0, 1, "Please enter dest. adresse: ");
  window.write(3, 1, "Please enter subject: ");
  std::string addressField = entry_buffer(address, kEntryWidth);
  std::string subjectField = entry_buffer(subject, kEntryWidth);
  std::vector<kit::Field> fields{{1, 1, &addressField, std::string(kEntryWidth, 'X')},
                                 {4, 1, &subjectField, std::string(kEntryWidth, 'X')}};
  int key = kit::read_form(window, fields);
  window.leave_on_screen();
  address = entry_result(address, addressField);
  subject = entry_result(subject, subjectField);
  return key == kit::kEnter;
}

// Runs the editor on the body: false when its command is too long.
bool edit_body(const std::string& bodyPath) {
  std::string command = "/c" + reader().config.editorCommand + " " + bodyPath + " >NUL:";
  if (command.size() > kEditCommandLimit) {
    MessageBox::show("!!! EDIT CMD-LINE TO LONG !!!");
    return false;
  }
  ChildRunner::run("edit", command);
  enter_news_dir();
  return true;
}

}  // namespace

void mail_article(const std::string& articleName) {
  const Reader& r = reader();
  std::string address(kEntryWidth, ' ');
  std::string subject(kEntryWidth, ' ');
  if (may_mail(address) != 1)
    return;
  read_reply_address(articleName);
  const MailReply& reply = mail_reply();
  // The entry buffers hold at most 79 characters.
  if (ask_mail_author() == 1)
    address = reply.replyAddress.substr(0, 79);
  subject = reply.replySubject.substr(0, 79);
  if (!read_destination(address, subject))
    return;
  // A header value must stay on its own line.
  address = header_value(address);
  subject = header_value(subject);
  trim_to(address, 80);
  trim_to(subject, 80);
  if (may_mail(address) != 1 || check_mail_address(address) != 1)
    return;

  // The article belongs to the BBS: it is only read, never shortened.
  TempPair files;
  if (files.create(r.user.userDir) != 0)
    return;
  quote_article(articleName, files.body());
  if (!edit_body(files.body())) {
    files.keep_body();
    return;
  }
  if (check_edited_body(files.body()) != 0)
    return;
  strip_ctrl_z(files.body());
  append_empty_line(files.body());
  std::string signature = r.user.userDir + "\\mailsig";
  if (file_exists(signature) == 1)
    copy_file(signature, files.body(), CopyMode::kAppend);
  if (write_mail_header(files.body(), files.submission(), r.user.loginName, address, subject) !=
      kHeaderWritten) {
    files.keep_body();
    return;
  }
  files.mark_built();
  std::string command = rmail_command(r.user.loginName, address, files.submission());
  if (command.size() > kMailCommandLimit) {
    show_address_too_long();
    files.keep_submission();
  } else if (ask_send() == 1) {
    // A mail that did not go has no copy in OUT: the kept text is its copy.
    if (hand_over("rmail", command, files.submission()) == kHandedOver)
      save_out_copy(files.submission(), address);
    else
      files.keep_submission();
    enter_news_dir();
  }
}
