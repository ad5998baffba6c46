// The body of an article as text to quote: its MIME structure read, the
// first text part of a multipart article taken, the transfer encoding
// (quoted-printable, base64) undone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MimeText {
  std::string bytes;    // the decoded text
  std::string charset;  // declared, lower case; empty when none
  // False when the article is plain text with nothing to undo or convert:
  // no transfer encoding, no multipart, no 8-bit byte.
  bool decoded = false;
};

// `header` is the article's header (its lines with their line ends),
// `body` what follows the empty line. False when a multipart article holds
// no text part.
bool mime_text_of(std::string_view header, std::string_view body, MimeText& out);

// Quoted-printable and base64 as RFC 2045 has them; what is malformed is
// kept as it stands (quoted-printable) or skipped (base64).
std::string decode_quoted_printable(std::string_view text);
std::string decode_base64(std::string_view text);
