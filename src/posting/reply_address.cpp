// The author's address and the subject of an article being answered by mail.
#include "posting/reply_address.h"

#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/dos_file.h"
#include "posting/piece_reader.h"

namespace {

std::string from_column(const std::string& piece, std::size_t column, std::size_t count) {
  return column < piece.size() ? piece.substr(column, count) : std::string();
}

}  // namespace

MailReply& mail_reply() {
  static MailReply reply;
  return reply;
}

void extract_address(std::string& text) {
  std::size_t open = text.find('<');
  if (open != std::string::npos) {
    text.erase(0, open + 1);
    std::size_t end = text.find_first_of(std::string_view(">\n\t \0", 5));
    if (end != std::string::npos)
      text.erase(end);
  }
  strip_leading_spaces(text);
  // A NUL ends the value as it would end a line buffer's text.
  std::size_t end = text.find_first_of(std::string_view(" \t\n\0", 4));
  if (end != std::string::npos)
    text.erase(end);
  trim_to(text, 320);
}

void read_reply_address(const std::string& articleName) {
  MailReply& reply = mail_reply();
  reply.replyAddress.clear();
  dos::File article;
  if (article.open(articleName, "r") != 0) {
    MessageBox::show("!!! NEWS ARTIKEL NOT FOUND !!!");
    return;
  }
  bool sawReplyTo = false;
  bool sawSubject = false;
  std::string piece;
  while (read_piece(article, piece)) {
    drop_trailing_blanks(piece);
    if (piece.empty() || piece[0] == '\n')
      break;
    if (piece.rfind("From:", 0) == 0 && !sawReplyTo) {
      reply.replyAddress = from_column(piece, 6, 320);
      extract_address(reply.replyAddress);
    } else if (piece.rfind("Reply-To:", 0) == 0) {
      reply.replyAddress = from_column(piece, 10, 320);
      extract_address(reply.replyAddress);
      sawReplyTo = true;
    } else if (piece.rfind("Subject:", 0) == 0) {
      std::string subject = from_column(piece, 9, 299);
      strip_leading_spaces(subject);
      std::size_t end = subject.find('\n');
      if (end != std::string::npos)
        subject.erase(end);
      trim_to(subject, 300);
      reply.replySubject = subject;
      sawSubject = true;
    }
  }
  if (!sawSubject)
    reply.replySubject = "... no subject ...";
}
