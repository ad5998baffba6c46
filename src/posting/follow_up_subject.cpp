// Forming "Re:" subjects.
#include "posting/follow_up_subject.h"

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "posting/header_piece.h"

// Forms a reply subject without stacking prefixes: "Subject: Test" becomes "Re: Test", its space
// coming from the original line, and "Subject: re: Test" stays "re: Test". read_follow_up_subject
// passes on the last header piece it read, so a header without a Subject line ends up with the
// placeholder.
std::string follow_up_subject(const std::string& piece) {
  std::string subject;
  if (piece.rfind("Subject:", 0) == 0) {
    std::string rest = piece.substr(8);
    // Skips the one character after the colon, whatever it is.
    std::string afterFirst = rest.empty() ? std::string() : rest.substr(1);
    if (dos::compare_nocase(afterFirst, "Re:", 3) == 0)
      subject = afterFirst;
    else
      subject = "Re:" + rest;
  } else {
    subject = "Re: ... no subject ...";
  }
  std::size_t end = subject.find('\n');
  if (end != std::string::npos)
    subject.erase(end);
  trim_to(subject, 80);
  return subject;
}

bool read_follow_up_subject(const std::string& articleFile, std::string& subject) {
  dos::File file;
  if (file.open(articleFile, "r") != 0)
    return false;
  std::string piece, last;
  while (read_header_piece(file, piece)) {
    last = piece;
    if (ends_header(piece) || piece.rfind("Subject:", 0) == 0)
      break;
  }
  subject = follow_up_subject(last);
  return true;
}
