// The author's address and the subject of an article being answered by mail.
#include "posting/reply_address.h"

#include "frame/header_text.h"
#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/dos_file.h"
#include "posting/piece_reader.h"

namespace {

std::string from_column(const std::string& piece, std::size_t column, std::size_t count) {
  return column < piece.size() ? piece.substr(column, count) : std::string();
}

// An address ends at a blank or at any control byte: a CR, NUL or escape
// inside a header must not start a second recipient.
std::size_t address_end(const std::string& text, bool atAngle) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c <= ' ' || c == 127 || (atAngle && c == '>'))
      return i;
  }
  return std::string::npos;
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
    std::size_t end = address_end(text, true);
    if (end != std::string::npos)
      text.erase(end);
  }
  strip_leading_spaces(text);
  std::size_t end = address_end(text, false);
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
  bool inSubject = false;
  std::string header, subject;
  std::string piece;
  while (read_piece(article, piece)) {
    drop_trailing_blanks(piece);
    if (piece.empty() || piece[0] == '\n')
      break;
    header += piece;
    bool continues = piece[0] == ' ' || piece[0] == '\t';
    if (inSubject && continues) {
      subject += piece;  // a folded Subject goes on
      continue;
    }
    inSubject = false;
    if (piece.rfind("From:", 0) == 0 && !sawReplyTo) {
      reply.replyAddress = from_column(piece, 6, 320);
      extract_address(reply.replyAddress);
    } else if (piece.rfind("Reply-To:", 0) == 0) {
      reply.replyAddress = from_column(piece, 10, 320);
      extract_address(reply.replyAddress);
      sawReplyTo = true;
    } else if (piece.rfind("Subject:", 0) == 0) {
      subject = from_column(piece, 9, 299);
      sawSubject = true;
      inSubject = true;
    }
  }
  if (!sawSubject) {
    reply.replySubject = "... no subject ...";
    return;
  }
  // The subject as the list shows it: encoded-words decoded into CP437.
  subject = header_value_to_cp437(subject, content_type_charset(header));
  strip_leading_spaces(subject);
  trim_to(subject, 300);
  reply.replySubject = subject;
}
