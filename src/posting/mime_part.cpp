// The body of an article as text to quote.
#include "posting/mime_part.h"

#include "frame/header_text.h"
#include "frame/mime_digits.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/charset_convert.h"

namespace {

// Deeper nesting than any client writes is not followed.
constexpr int kMaxDepth = 8;

// The unfolded value of the header field `name` (with its colon), empty
// when the header has none.
std::string field(std::string_view header, std::string_view name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    std::size_t end = header.find('\n', pos);
    std::string_view line = header.substr(pos, end == std::string_view::npos ? end : end - pos);
    // Compared without regard to case and with the colon included, so a longer field name that
    // merely begins the same way does not match. The first match wins.
    if (line.size() >= name.size() && dos::compare_nocase(line, name, name.size()) == 0) {
      // Gets the rest of the header, not just `line`, because the value may continue on the
      // following lines.
      std::string value = unfold_header_value(header.substr(pos + name.size()));
      std::size_t start = value.find_first_not_of(" \t");
      return start == std::string::npos ? "" : value.substr(start);
    }
    if (end == std::string_view::npos)
      break;
    pos = end + 1;
  }
  return "";
}

// "text/plain" from "Text/Plain; charset=...".
std::string media_type(const std::string& contentType) {
  // Without a ";" find gives npos and the whole value is taken.
  std::string type = dos::lower_ascii(contentType.substr(0, contentType.find(';')));
  std::size_t end = type.find_last_not_of(" \t");
  return end == std::string::npos ? "" : type.substr(0, end + 1);
}

// A parameter of a Content-Type value (boundary), quotes taken off.
std::string parameter(const std::string& value, std::string_view name) {
  // The search runs on a lower-case copy but the value is cut from the original, because a
  // boundary is case-sensitive. Positions found in one must therefore fit the other.
  std::string lower = dos::lower_ascii(value);
  std::size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    // The name must follow a separator, so "xboundary=" is passed over and the search goes on
    // behind it.
    bool starts = at > 0 && (lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t');
    std::size_t eq = at + name.size();
    if (starts && eq < lower.size() && lower[eq] == '=') {
      std::string rest = value.substr(eq + 1);
      // For "\"Ab1\"" the closing quote is at 4, so 3 characters from 1 give "Ab1". Without a
      // closing quote the rest of the value is taken.
      if (!rest.empty() && rest[0] == '"')
        return rest.substr(1, rest.find('"', 1) - 1);
      return rest.substr(0, rest.find_first_of("; \t"));
    }
    at = eq;
  }
  return "";
}

// Both members are views into the article's text and are valid only as long as that text is.
struct Part {
  std::string_view header;
  std::string_view body;
};

// Splits a part at its first empty line.
Part split_part(std::string_view text) {
  // A part that begins with an empty line has no header, and the search below would miss it
  // because it looks only behind a line end.
  if (!text.empty() && (text[0] == '\n' || text.substr(0, 2) == "\r\n"))
    return {std::string_view(), text.substr(text[0] == '\n' ? 1 : 2)};
  for (std::size_t pos = text.find('\n'); pos != std::string_view::npos;
       pos = text.find('\n', pos + 1)) {
    std::string_view rest = text.substr(pos + 1);
    if (!rest.empty() && (rest[0] == '\n' || rest.substr(0, 2) == "\r\n"))
      return {text.substr(0, pos + 1), rest.substr(rest[0] == '\n' ? 1 : 2)};
  }
  // Without an empty line everything counts as header and the body is empty.
  return {text, std::string_view()};
}

// The line at pos is the boundary line "--boundary" (or its closing form).
bool is_boundary_line(std::string_view body, std::size_t pos, const std::string& dashed) {
  return body.substr(pos, dashed.size()) == dashed;
}

// The body parts between the boundary lines.
std::vector<std::string_view> body_parts(std::string_view body, const std::string& boundary) {
  std::vector<std::string_view> parts;
  std::string dashed = "--" + boundary;
  // npos means no boundary line has been seen yet, so the text before the first one never becomes
  // a part.
  std::size_t start = std::string_view::npos;
  std::size_t pos = 0;
  while (pos <= body.size()) {
    std::size_t end = body.find('\n', pos);
    // On a last line without a line end this goes one past the size, which ends the loop; pos
    // equal to the size is still valid for substr.
    std::size_t next = end == std::string_view::npos ? body.size() + 1 : end + 1;
    if (is_boundary_line(body, pos, dashed)) {
      if (start != std::string_view::npos) {
        // The line end before the boundary line belongs to it.
        std::size_t stop = pos;
        if (stop > start && body[stop - 1] == '\n')
          --stop;
        if (stop > start && body[stop - 1] == '\r')
          --stop;
        parts.push_back(body.substr(start, stop - start));
      }
      // The closing form "--boundary--" ends the list, and whatever follows it is ignored.
      if (body.substr(pos + dashed.size(), 2) == "--")
        return parts;
      start = next;
    }
    pos = next;
  }
  return parts;  // no closing line: the parts found so far
}

// An encoding not named here leaves the bytes as they are.
std::string undo_transfer(std::string_view body, const std::string& encoding) {
  std::string e = dos::lower_ascii(encoding);
  if (e == "quoted-printable")
    return decode_quoted_printable(body);
  if (e == "base64")
    return decode_base64(body);
  return std::string(body);
}

// Calls itself for each part of a multipart, one level deeper each time, and fills `out` at the
// first text part it reaches. A part without a Content-Type counts as text/plain.
bool find_text(std::string_view header, std::string_view body, int depth, MimeText& out) {
  std::string contentType = field(header, "Content-Type:");
  std::string type = contentType.empty() ? "text/plain" : media_type(contentType);
  if (type.rfind("multipart/", 0) == 0) {
    std::string boundary = parameter(contentType, "boundary");
    if (boundary.empty() || depth >= kMaxDepth)
      return false;
    // The first text part, plain text before any other kind.
    std::vector<std::string_view> parts = body_parts(body, boundary);
    for (std::string_view part : parts) {
      Part p = split_part(part);
      // An HTML part has already filled `out` when it is turned down here; a later match
      // overwrites it. A nested multipart is judged by its own type, so it is accepted even if its
      // text is HTML.
      if (find_text(p.header, p.body, depth + 1, out) &&
          media_type(field(p.header, "Content-Type:")) != "text/html")
        return true;
    }
    // Nothing but HTML was found, if anything, so the second pass takes the first text part of
    // whatever kind.
    for (std::string_view part : parts) {
      Part p = split_part(part);
      if (find_text(p.header, p.body, depth + 1, out))
        return true;
    }
    return false;
  }
  if (type.rfind("text/", 0) != 0)
    return false;
  std::string encoding = field(header, "Content-Transfer-Encoding:");
  out.bytes = undo_transfer(body, encoding);
  out.charset = charset_parameter(contentType);
  return true;
}

}  // namespace

std::string decode_quoted_printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '=') {
      out += c;
      continue;
    }
    // A soft line break: "=" and blanks at the end of a line.
    std::size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    // In "a=\r\nb" j moves on to the "\n" and the loop's own step goes past it, giving "ab".
    if (j < text.size() && (text[j] == '\n' || text[j] == '\r')) {
      if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n')
        ++j;
      i = j;
      continue;
    }
    // A "=" with nothing but blanks up to the end of the text is dropped like a soft break.
    if (j == text.size()) {
      i = j;
      continue;
    }
    // "=41" gives 4 and 1, so 4 * 16 + 1 = 65, "A". Fewer than two characters after the "=" count
    // as malformed.
    int hi = i + 2 < text.size() ? mime_hex_value(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? mime_hex_value(text[i + 2]) : -1;
    // Only the "=" is written here; the characters after it are copied by the next rounds.
    if (hi < 0 || lo < 0) {
      out += c;
      continue;
    }
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// Collects 6 bits per character and writes a byte once 8 are there. "TQ==" gives 19 and 16: 12
// bits holding 1232, and 1232 >> 4 = 77, "M". The 4 bits left over are dropped at the "=".
std::string decode_base64(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=')
      break;
    int v = mime_base64_value(c);
    if (v < 0)
      continue;  // line ends and blanks
    // Old bits are never cleared: they move up and out of the unsigned value, and the mask below
    // keeps them from the output.
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

bool mime_text_of(std::string_view header, std::string_view body, MimeText& out) {
  out = MimeText();
  std::string contentType = field(header, "Content-Type:");
  std::string encoding = dos::lower_ascii(field(header, "Content-Transfer-Encoding:"));
  bool plainEncoding =
      encoding.empty() || encoding == "7bit" || encoding == "8bit" || encoding == "binary";
  bool multipart = media_type(contentType).rfind("multipart/", 0) == 0;
  // 8-bit text without a transfer encoding takes the longer way too, so that `decoded` tells the
  // caller its bytes may need converting from the charset.
  if (!multipart && plainEncoding && !kit::has_8bit(body)) {
    out.bytes = std::string(body);
    out.charset = charset_parameter(contentType);
    return true;
  }
  // Set here because find_text fills only the bytes and the charset; it stays true even when no
  // text is found.
  out.decoded = true;
  return find_text(header, body, 0, out);
}
