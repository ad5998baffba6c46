// The author's address and the subject of an article being answered by mail.
#pragma once

#include <string>

struct MailReply {
  std::string replyAddress;  // from Reply-To, else From; at most 319 characters
  std::string replySubject;  // at most 299 characters, or "... no subject ..."
};

// The run's reply fields, refilled by every read_reply_address.
MailReply& mail_reply();

// Fills the reply fields from the header of the article `articleName` in the
// current directory. The article is only read.
void read_reply_address(const std::string& articleName);

// Reduces a From or Reply-To value to the bare address: what stands in the
// first angle brackets, else the first word.
void extract_address(std::string& text);
