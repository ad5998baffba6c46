// Fuzz target: the line rules of the BBS's `static` file, fed in the pieces
// the loader cuts (at a line feed or after 999 characters, text up to a NUL).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/site_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SiteInfo site;
  std::string message;
  std::string piece;
  for (size_t i = 0; i < text.size(); ++i) {
    piece.push_back(text[i]);
    if (text[i] != '\n' && piece.size() < 999 && i + 1 < text.size())
      continue;
    std::string_view line(piece.data(),
                          piece.find('\0') == std::string::npos ? piece.size() : piece.find('\0'));
    std::string zone;
    timezone_value(line, zone);
    message.clear();
    if (site.take_line(line, message) != 0 && message.empty())
      __builtin_trap();  // a fatal entry always has its message
    piece.clear();
  }
  if (site.nodeName.size() > 120 || site.organization.size() > 119 || site.timeZone.size() > 119)
    __builtin_trap();
  return 0;
}
