// Fuzz target: the header scan that gives an article's list line its sender
// and subject, and the size column.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "articles/article_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string sender;
  std::string subject;
  parse_article_header(text.substr(0, kHeaderTextMax), sender, subject);
  if (sender.size() < 10 || subject.size() != 57)
    __builtin_trap();
  if (parse_subject(text).size() != 57 || parse_sender(text).size() < 10)
    __builtin_trap();
  // A file length is never negative.
  uint32_t length = 0;
  std::memcpy(&length, data, size < sizeof length ? size : sizeof length);
  if (size_text(static_cast<long>(length)).size() != 4)
    __builtin_trap();
  return 0;
}
