// Fuzz target: the answered article's Message-ID, Followup-To and References
// lines, the References line built from them and the "Re:" subject.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "posting/follow_up_subject.h"
#include "posting/reference_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReferenceHeaders headers;
  std::size_t at = 0;
  while (at < text.size()) {
    // Pieces as the 4050-byte line buffer takes them.
    std::size_t end = text.find('\n', at);
    std::size_t length = end == std::string_view::npos ? text.size() - at : end - at + 1;
    if (length > 4049)
      length = 4049;
    std::string piece(text.substr(at, length));
    take_reference_line(piece, headers);
    if (follow_up_subject(piece).size() > 79 ||
        follow_up_subject(piece).find('\n') != std::string::npos)
      __builtin_trap();
    at += length;
  }
  if (headers.messageId.size() > 299 || headers.references.size() > 299 ||
      headers.followupTo.size() > 299)
    __builtin_trap();
  // Only whole IDs: blanks between them, each in its own angle brackets.
  std::string refs = follow_up_references(headers);
  int depth = 0;
  for (char c : refs) {
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (c == ' ' && depth != 0)
      __builtin_trap();
    if (depth < 0 || depth > 1)
      __builtin_trap();
  }
  if (depth != 0 || (!refs.empty() && (refs.front() != '<' || refs.back() != '>')))
    __builtin_trap();
  return 0;
}
