// An article as a reader wants to see it, read with GMime.
#include "mime/article_text.h"

#include "mime/gmime_message.h"

namespace mime {
namespace {

// GMime's strings (g_free'd).
class GText {
 public:
  // Takes over the string GMime returned. A null one is fine: g_free ignores null and str() gives
  // an empty string for it.
  explicit GText(char* text) : text_(text) {}
  ~GText() { g_free(text_); }
  GText(const GText&) = delete;
  GText& operator=(const GText&) = delete;
  std::string str() const { return text_ ? text_ : ""; }

 private:
  char* text_;
};

// Gives the bare type, such as "image/png", without its parameters. An object without a content
// type counts as text/plain, the MIME default.
std::string content_type_text(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (!type)
    return "text/plain";
  GText mime(g_mime_content_type_get_mime_type(type));
  return mime.str();
}

// An empty result makes text_to_utf8 judge by the bytes alone: valid UTF-8 stays as it is, the
// rest is read as Latin-1.
std::string declared_charset(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  const char* charset = type ? g_mime_content_type_get_parameter(type, "charset") : nullptr;
  return charset ? charset : "";
}

// A raw header value: folded lines joined, 8-bit text as UTF-8 (in the
// article's charset when it is not UTF-8), encoded-words decoded.
std::string header_value(const char* raw, const std::string& charset) {
  std::string value;
  for (const char* p = raw ? raw : ""; *p; ++p) {
    // Only the line ends go. The blank that starts a folded line stays and keeps the words apart:
    // "Hello", CR LF, " world" becomes "Hello world".
    if (*p == '\r' || *p == '\n')
      continue;
    value += *p;
  }
  std::size_t start = value.find_first_not_of(" \t");
  value.erase(0, start == std::string::npos ? value.size() : start);
  // Validity is tested first because text_to_utf8 prefers a declared charset: a UTF-8 subject
  // above an iso-8859-1 body would otherwise be converted a second time and garbled.
  std::string utf8 = is_valid_utf8(value) ? value : text_to_utf8(value, charset);
  GText decoded(g_mime_utils_header_decode_text(nullptr, utf8.c_str()));
  return decoded.str();
}

// Writes one "Name: value" line per header, in the article's order. The blank line that ends a
// header is left to the callers.
std::string header_text(GMimeObject* object, const std::string& charset) {
  std::string out;
  GMimeHeaderList* list = g_mime_object_get_header_list(object);
  int count = list ? g_mime_header_list_get_count(list) : 0;
  for (int i = 0; i < count; ++i) {
    GMimeHeader* header = g_mime_header_list_get_header_at(list, i);
    const char* name = g_mime_header_get_name(header);
    // Like the Content- lines (GMime keeps them with the body), it tells
    // how the text was encoded, which is undone here.
    if (name && g_ascii_strcasecmp(name, "MIME-Version") == 0)
      continue;
    out += std::string(name ? name : "") + ": " +
           header_value(g_mime_header_get_raw_value(header), charset) + "\n";
  }
  return out;
}

// Both the choice among alternatives and part() ask this, so an alternative picked here is also
// printed as text. A text/plain attachment without a file name still counts as text.
bool is_text_to_show(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (type && !g_mime_content_type_is_type(type, "text", "plain"))
    return false;
  // An attachment with a file name is a file, whatever its type.
  return !(GMIME_IS_PART(object) && g_mime_part_is_attachment(GMIME_PART(object)) &&
           g_mime_part_get_filename(GMIME_PART(object)));
}

// Walks the MIME tree depth first and appends to the caller's string, so parts appear in the order
// in which they stand in the article.
class Walker {
 public:
  explicit Walker(std::string& out) : out_(out) {}

  void object(GMimeObject* object) {
    if (GMIME_IS_MULTIPART(object)) {
      multipart(GMIME_MULTIPART(object));
    } else if (GMIME_IS_MESSAGE_PART(object)) {
      GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
      if (inner) {
        separate();
        // An inner message's header gets no charset, so raw 8-bit text in it that is not UTF-8 is
        // read as Latin-1.
        out_ += header_text(GMIME_OBJECT(inner), "") + "\n";
        GMimeObject* body = g_mime_message_get_mime_part(inner);
        if (body)
          this->object(body);
      }
    } else if (GMIME_IS_PART(object)) {
      part(GMIME_PART(object));
    }
  }

 private:
  void multipart(GMimeMultipart* multipart) {
    int count = g_mime_multipart_get_count(multipart);
    GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(multipart));
    if (type && g_mime_content_type_is_type(type, "multipart", "alternative")) {
      // One of the alternatives: the plain text where there is one.
      for (int i = 0; i < count; ++i) {
        GMimeObject* child = g_mime_multipart_get_part(multipart, i);
        // The first match wins and its siblings are not even listed: of text/plain and text/html
        // only the plain text appears. A nested multipart does not match, since its own type is
        // not text/plain.
        if (is_text_to_show(child)) {
          object(child);
          return;
        }
      }
    }
    // An alternative without a plain text child also ends up here, and then each of its versions
    // is visited.
    for (int i = 0; i < count; ++i) object(g_mime_multipart_get_part(multipart, i));
  }

  void part(GMimePart* part) {
    GMimeObject* object = GMIME_OBJECT(part);
    // Decoded before the choice below because both outcomes need it: the text itself, or the
    // attachment's size after decoding.
    std::string bytes = decoded_content(part);
    if (is_text_to_show(object)) {
      separate();
      out_ += text_to_utf8(bytes, declared_charset(object));
      // Text without a final line end would run into whatever the next part writes.
      if (!out_.empty() && out_.back() != '\n')
        out_ += '\n';
      return;
    }
    const char* name = g_mime_part_get_filename(part);
    separate();
    out_ += "[Attachment: " + std::string(name ? name : "(no name)") + ", " +
            content_type_text(object) + ", " + std::to_string(bytes.size()) + " bytes]\n";
  }

  // A blank line between the parts shown.
  void separate() {
    // The first call adds nothing, since article_text has already put a blank line after the
    // header.
    if (shown_++ > 0)
      out_ += "\n";
  }

  // Already holds the article's header when the walk begins, and must outlive the walker.
  std::string& out_;
  int shown_ = 0;
};

}  // namespace

std::string article_text(std::string_view article, TerminalCharset charset) {
  GRef<GMimeMessage> message = parse_message(article);
  // Text that GMime cannot take as a message is still shown, undecoded but passed through the same
  // two filters.
  if (!message)
    return for_terminal(harmless_text(text_to_utf8(article, "")), charset);
  // Borrowed from the message, which therefore has to live until the walk is over.
  GMimeObject* body = g_mime_message_get_mime_part(message.get());
  std::string out =
      header_text(GMIME_OBJECT(message.get()), body ? declared_charset(body) : std::string()) +
      "\n";
  if (body) {
    Walker walker(out);
    walker.object(body);
  }
  // The order matters. harmless_text expects UTF-8 and would turn CP437 bytes above 0x7F into "?".
  // It runs after all decoding, so control characters that were inside base64 or encoded-words are
  // replaced too.
  return for_terminal(harmless_text(out), charset);
}

}  // namespace mime
