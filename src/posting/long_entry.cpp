// Entry fields over texts that may be longer than the field shows.
#include "posting/long_entry.h"

std::string entry_buffer(const std::string& text, std::size_t width) {
  std::string buffer = text.substr(0, width);
  buffer.resize(width, ' ');
  return buffer;
}

std::string entry_result(const std::string& text, const std::string& field) {
  return field == entry_buffer(text, field.size()) ? text : field;
}
