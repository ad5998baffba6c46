// Fuzz target: the header scan that gives an article's list line its sender
// and subject, and the size column. The input is also taken as the bytes of
// an article file: their parse must be that of the text a text-mode read
// gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "articles/article_header.h"

namespace {

// Text mode: a Ctrl-Z ends the data, CR LF becomes LF, a lone CR stays.
std::string text_mode(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && text.size() < kHeaderTextMax; ++i) {
    if (bytes[i] == 0x1A)
      break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
      continue;
    text += bytes[i];
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string sender;
  std::string subject;
  parse_article_header(text.substr(0, kHeaderTextMax), sender, subject);
  if (sender.size() < 10 || subject.size() != 57)
    __builtin_trap();
  std::string fileSender;
  std::string fileSubject;
  parse_article_bytes(text.substr(0, kHeaderBytesMax), fileSender, fileSubject);
  parse_article_header(text_mode(text), sender, subject);
  if (fileSender != sender || fileSubject != subject)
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
