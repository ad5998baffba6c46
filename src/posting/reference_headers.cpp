// Reading an answered article's reference headers and threading the answer
// below it.
#include "posting/reference_headers.h"

#include <vector>

#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/dos_file.h"
#include "posting/header_piece.h"

namespace {

// The value after the header name: `limit` characters at most (npos: all),
// leading blanks dropped, cut at the line end, trailing blanks dropped, then
// at most 299 characters.
std::string reference_value(const std::string& piece, std::size_t nameLength, std::size_t limit,
                            bool keepLimit) {
  std::string value = piece.substr(nameLength, limit);
  strip_leading_spaces(value);
  std::size_t end = value.find('\n');
  if (end != std::string::npos)
    value.erase(end);
  trim_to(value, keepLimit ? 300 : static_cast<int>(value.size()) + 1);
  return value;
}

bool starts_with(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// One "<...>" with no brackets, blanks or control characters inside.
bool is_message_id(const std::string& token) {
  if (token.size() < 3 || token.front() != '<' || token.back() != '>')
    return false;
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(token[i]);
    if (c <= ' ' || c == 127 || c == '<' || c == '>')
      return false;
  }
  return true;
}

std::vector<std::string> split_blanks(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start)
      tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

}  // namespace

void take_reference_line(const std::string& piece, ReferenceHeaders& headers) {
  constexpr std::size_t kAll = std::string::npos;
  if (starts_with(piece, "Message-ID: ")) {
    headers.messageId = reference_value(piece, 12, 320, true);
    headers.messageIdWhole = reference_value(piece, 12, kAll, false);
  } else if (starts_with(piece, "Followup-To: ")) {
    headers.followupTo = reference_value(piece, 13, 320, true);
  } else if (starts_with(piece, "References: ")) {
    headers.references = reference_value(piece, 12, 299, true);
    headers.referencesWhole = reference_value(piece, 12, kAll, false);
  }
}

ReferenceHeaders read_reference_headers(const std::string& articleFile) {
  ReferenceHeaders headers;
  dos::File file;
  if (file.open(articleFile, "r") != 0) {
    MessageBox::show("!!! NEWS ARTIKEL NOT FOUND !!!");
    return headers;
  }
  std::string piece;
  while (read_header_piece(file, piece) && !ends_header(piece)) take_reference_line(piece, headers);
  return headers;
}

std::string follow_up_references(const ReferenceHeaders& headers) {
  std::vector<std::string> ids;
  const std::string& kept = headers.references;
  const std::string& whole = headers.referencesWhole;
  std::vector<std::string> tokens = split_blanks(kept);
  // A value cut inside an ID ends in a piece of it; one cut at a blank does
  // not.
  bool lastCut = kept != whole && kept.size() < whole.size() && !is_blank(whole[kept.size()]);
  if (lastCut && !tokens.empty())
    tokens.pop_back();
  for (const std::string& token : tokens) {
    if (is_message_id(token))
      ids.push_back(token);
  }
  if (headers.messageId == headers.messageIdWhole && is_message_id(headers.messageId))
    ids.push_back(headers.messageId);

  std::string text;
  for (const std::string& id : ids) {
    if (!text.empty())
      text += ' ';
    text += id;
  }
  return text;
}
