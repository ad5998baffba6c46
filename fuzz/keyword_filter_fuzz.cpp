// Fuzz target: the subject filter's stored keywords and its match against a
// list line's subject.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/keyword_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  KeywordFilter filter;
  // Eight 40-character fields, then the subject.
  std::size_t pos = 0;
  for (int i = 0; i < 8 && pos < text.size(); ++i, pos += KeywordFilter::kFieldWidth) {
    std::string field = text.substr(pos, KeywordFilter::kFieldWidth);
    field.resize(KeywordFilter::kFieldWidth, ' ');
    filter.store_field(i, field);
  }
  std::string subject = pos < text.size() ? text.substr(pos, 57) : "";
  subject.resize(57, ' ');
  filter.active = 1;
  filter.matches(subject);
  return 0;
}
