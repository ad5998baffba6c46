// Parsing the start of an article into the sender and subject of its line.
#include "articles/article_header.h"

#include "frame/header_text.h"
#include "frame/text_utils.h"

namespace {

constexpr std::string_view kNoSubject = ".. no subject ..";
constexpr std::string_view kNoName = "..noname..";

void tabs_to_blanks(std::string& text) {
  for (char& c : text) {
    if (c == '\t')
      c = ' ';
  }
}

void cut_at(std::string& text, char c) {
  std::size_t p = text.find(c);
  if (p != std::string::npos)
    text.resize(p);
}

// 'Mary Ann Example' -> 'M A Example': the first capital of every word but
// the last, each with a blank, then the last word whole.
std::string initials(const std::string& name) {
  std::size_t last = name.rfind(' ');
  std::string out;
  std::size_t i = 0;
  while (i < last) {
    while (i < last && name[i] == ' ') ++i;
    std::size_t end = name.find(' ', i);
    if (end == std::string::npos || end > last)
      end = last;
    for (std::size_t k = i; k < end; ++k) {
      if (name[k] >= 'A' && name[k] <= 'Z') {
        out += name[k];
        out += ' ';
        break;
      }
    }
    i = end;
  }
  out += name.substr(last + 1);
  return out;
}

// The comment form: the text inside the first parentheses.
std::string comment_sender(const std::string& fromText, std::size_t open) {
  std::string comment = fromText.substr(open + 1);
  std::size_t close = comment.find(')');
  if (close != std::string::npos) {
    comment.resize(close);
    if (comment.size() > 70)
      comment.resize(70);
  }
  if (comment.size() > 79)
    comment.resize(79);
  tabs_to_blanks(comment);
  trim_to(comment, 80);
  strip_leading_spaces(comment);
  if (comment.size() > 10 && comment.find(' ') != std::string::npos)
    comment = initials(comment);
  return comment;
}

// The address form: the first word of the address, up to its first end
// character.
std::string address_sender(const std::string& fromText) {
  std::string sender = fromText.size() > 1 ? fromText.substr(1, 10) : std::string();
  std::size_t end = sender.find_first_of("(@ .\n\t%$&!");
  if (end != std::string::npos) {
    if (end >= 4) {
      sender.resize(end);
    } else {
      std::size_t alt = sender.find_first_of("@<()");
      if (alt != std::string::npos)
        sender.resize(alt);
    }
  }
  trim_to(sender, 80);
  strip_leading_spaces(sender);
  if (sender.empty())
    sender = kNoName;
  return sender;
}

}  // namespace

std::string parse_subject(std::string_view text, std::string_view charset) {
  // Decoded first: the cut at 57 counts the characters shown.
  std::string subject = header_value_to_cp437(text, charset);
  tabs_to_blanks(subject);
  if (subject.size() > 57)
    subject.resize(57);
  cut_at(subject, '\n');
  cut_at(subject, '\r');
  pad_to(subject, 57);
  return subject;
}

std::string parse_sender(std::string_view text, std::string_view charset) {
  std::string fromText = header_value_to_cp437(text, charset);
  cut_at(fromText, '\n');
  std::string sender;
  std::size_t open = fromText.find('(');
  if (open != std::string::npos)
    sender = comment_sender(fromText, open);
  if (sender.empty())
    sender = address_sender(fromText);
  pad_to(sender, 10);
  return sender;
}

void parse_article_header(std::string_view data, std::string& sender, std::string& subject) {
  std::string_view text = data.substr(0, kHeaderTextMax);
  std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos)
    text = text.substr(0, nul);

  std::string charset = content_type_charset(text);
  std::size_t s = text.find("Subject:");
  if (s == std::string_view::npos) {
    subject = std::string(kNoSubject);
    pad_to(subject, 57);
  } else {
    // The keyword and the one character after it are skipped; a keyword at
    // the very end of the data leaves nothing.
    std::size_t start = s + 9;
    subject = parse_subject(start < text.size() ? text.substr(start) : std::string_view(), charset);
  }

  std::size_t f = text.find("From:");
  if (f == std::string_view::npos) {
    sender = std::string(kNoName);
    pad_to(sender, 10);
  } else {
    sender = parse_sender(text.substr(f + 5), charset);
  }
}

std::string size_text(long length) {
  long units = length < 0 ? 0 : length / 64;
  if (units > 9999)
    units = 9999;
  // Right-aligned in four places, without a formatted print per line.
  std::string text(4, ' ');
  for (int place = 3; place >= 0; --place) {
    text[static_cast<std::size_t>(place)] = static_cast<char>('0' + units % 10);
    units /= 10;
    if (units == 0)
      break;
  }
  return text;
}
