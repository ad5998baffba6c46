// The base64 attachments of a MIME article, found by GMime.
#include "uu/mime_attachments.h"

#include "mime/gmime_message.h"

namespace uu {
namespace {

bool is_attachment(GMimePart* part) {
  if (g_mime_part_get_content_encoding(part) != GMIME_CONTENT_ENCODING_BASE64)
    return false;
  if (g_mime_part_get_filename(part) != nullptr)
    return true;
  GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
  return type && !g_mime_content_type_is_type(type, "text", "*");
}

void collect(GMimeObject* /*parent*/, GMimeObject* object, gpointer data) {
  if (!GMIME_IS_PART(object))
    return;
  GMimePart* part = GMIME_PART(object);
  if (!is_attachment(part))
    return;
  Binary binary;
  const char* name = g_mime_part_get_filename(part);
  binary.name = name ? name : "";
  binary.data = mime::decoded_content(part);
  static_cast<std::vector<Binary>*>(data)->push_back(std::move(binary));
}

}  // namespace

std::vector<Binary> mime_attachments(std::string_view text) {
  std::vector<Binary> found;
  mime::GRef<GMimeMessage> message = mime::parse_message(text);
  if (!message)
    return found;
  // A single-part article whose body is the attachment has no parts below it.
  GMimeObject* body = g_mime_message_get_mime_part(message.get());
  if (body && GMIME_IS_PART(body))
    collect(nullptr, body, &found);
  else
    g_mime_message_foreach(message.get(), collect, &found);
  return found;
}

}  // namespace uu
