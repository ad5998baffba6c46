// Fuzz target: the text to quote from an article's MIME structure (nested
// multiparts, boundaries, transfer encodings) and the encoded-words that go
// out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "posting/mime_header.h"
#include "posting/mime_part.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t split = text.find("\n\n");
  std::string_view header =
      text.substr(0, split == std::string_view::npos ? text.size() : split + 1);
  std::string_view body =
      split == std::string_view::npos ? std::string_view() : text.substr(split + 2);
  MimeText out;
  mime_text_of(header, body, out);
  if (decode_quoted_printable(body).size() > body.size() ||
      decode_base64(body).size() > body.size())
    __builtin_trap();
  // An encoded value never holds a line end that is not a fold.
  std::string value = mime_header_value(header.substr(0, 200), 9);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || (value[i] == '\n' && (i + 1 >= value.size() || value[i + 1] != ' ')))
      __builtin_trap();
  }
  return 0;
}
