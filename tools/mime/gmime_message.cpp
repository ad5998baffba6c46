// An article's text parsed by GMime.
#include "mime/gmime_message.h"

namespace mime {

void init_gmime() {
  // A function-local static is initialised once even when several threads arrive together; later
  // calls find it done.
  static const bool done = [] {
    g_mime_init();
    return true;
  }();
  (void)done;
}

GRef<GMimeMessage> parse_message(std::string_view text) {
  init_gmime();
  GRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
  GRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  return GRef<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

std::string decoded_content(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content)
    return "";
  GRef<GMimeStream> out(g_mime_stream_mem_new());
  // Writing the wrapper out is what undoes the transfer encoding. A failure gives the same empty
  // result as a part without content.
  if (g_mime_data_wrapper_write_to_stream(content, out.get()) < 0)
    return "";
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  // The byte array belongs to the stream, so it is copied before out lets the stream go.
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

}  // namespace mime
