// Header pieces as the follow-up reads them.
#include "posting/header_piece.h"

#include <cstring>

bool read_header_piece(dos::File& file, std::string& piece) {
  char buf[4050];
  if (!file.gets(buf, sizeof buf)) {
    piece.clear();
    return false;
  }
  // gets stops at a line feed; a NUL inside the line would end it early.
  piece.assign(buf, strnlen(buf, sizeof buf));
  while (!piece.empty() && piece.back() == ' ') piece.pop_back();
  return true;
}
