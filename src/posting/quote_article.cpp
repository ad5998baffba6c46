// Writing an article as a quotation, for mail and follow-ups.
#include "posting/quote_article.h"

#include <vector>

#include "frame/header_text.h"
#include "frame/message_box.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/charset_convert.h"
#include "platform/kit/utf8_convert.h"
#include "posting/editor_charset.h"
#include "posting/mime_part.h"
#include "posting/piece_reader.h"

namespace {

// The header text in the editor's charset.
std::string for_editor(const std::string& value, const std::string& charset) {
  return editor_charset() == EditorCharset::kCp437 ? header_value_to_cp437(value, charset)
                                                   : header_value_to_utf8(value, charset);
}

// "joe@host (Joe) writes:" and a line holding ">"; the From value decoded.
std::string attribution(const std::string& piece, const std::string& charset) {
  std::string who = piece.size() > 6 ? piece.substr(6) : std::string();
  who = for_editor(who, charset);
  drop_trailing_blanks(who);
  return who + " writes:\n>\n";
}

// Decoded body text in the editor's charset: the declared charset, else
// UTF-8 when it is valid UTF-8, else CP437 as the article list takes such
// text (the BBS's own articles are CP437).
std::string body_for_editor(const MimeText& text) {
  bool cp437 = editor_charset() == EditorCharset::kCp437;
  auto convert = cp437 ? kit::convert_to_cp437 : kit::convert_to_utf8;
  std::string out;
  if (!text.charset.empty() && convert(text.bytes, text.charset, out) == 0)
    return out;
  if (kit::valid_utf8(text.bytes) && convert(text.bytes, "UTF-8", out) == 0)
    return out;
  return cp437 ? text.bytes : kit::cp437_text_to_utf8(text.bytes);
}

// The decoded text as quoted lines. What decoding brought in as control
// characters (a CR of base64's line ends, a Ctrl-Z, an escape) does not
// reach the editor's file.
std::string quoted_lines(const std::string& text) {
  std::string out = "> ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    if (c == '\n') {
      out += i + 1 < text.size() ? "\n> " : "\n";
      continue;
    }
    out += (c < 0x20 && c != '\t') || c == 0x7F ? '?' : text[i];
  }
  if (out.back() != '\n')
    out += '\n';
  return out;
}

}  // namespace

int quote_article(const std::string& articleName, const std::string& path) {
  dos::File article;
  if (article.open(articleName, "r") != 0) {
    MessageBox::show("!!! ARTIKEL NOT FOUND !!!");
    return -1;
  }
  dos::File out;
  if (out.open(path, "w") != 0) {
    MessageBox::show("!!! CAN'T WRITE ARTIKEL !!!");
    return -1;
  }
  bool inHeader = true;
  std::string header;
  std::vector<std::string> froms;  // each From line with its continuation lines
  bool inFrom = false;
  std::vector<std::string> pieces;  // the body as read
  std::string piece;
  while (read_piece(article, piece)) {
    if (!inHeader) {
      pieces.push_back(piece);
      continue;
    }
    header += piece;
    bool continues = !piece.empty() && (piece[0] == ' ' || piece[0] == '\t');
    if (piece.rfind("From:", 0) == 0) {
      froms.push_back(piece);
      inFrom = true;
    } else if (continues && inFrom) {
      froms.back() += piece;
    } else {
      inFrom = false;
    }
    std::string rest = piece;
    drop_trailing_blanks(rest);
    if (rest.size() <= 2)
      inHeader = false;
  }
  std::string charset = content_type_charset(header);
  for (const std::string& from : froms) out.write(attribution(from, charset));
  std::string body;
  for (const std::string& p : pieces) body += p;
  // A multipart article without a text part is quoted by its author alone.
  MimeText text;
  bool found = mime_text_of(header, body, text);
  if (found && !text.decoded) {
    // Plain text is quoted piece by piece as it was read.
    for (const std::string& p : pieces) out.write("> " + p);
  } else if (found && !text.bytes.empty()) {
    out.write(quoted_lines(body_for_editor(text)));
  }
  out.write("\n");
  if (out.error() || out.close() != 0) {
    MessageBox::show("!!! CAN'T WRITE ARTIKEL !!!");
    return -1;
  }
  return 0;
}
