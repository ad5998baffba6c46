// Reading a text file in the pieces a fixed line buffer takes.
#include "posting/piece_reader.h"

bool read_piece(dos::File& file, std::string& piece, int size) {
  piece.clear();
  char c = 0;
  while (static_cast<int>(piece.size()) < size - 1 && file.read(&c, 1) == 1) {
    piece.push_back(c);
    if (c == '\n')
      break;
  }
  return !piece.empty();
}

void drop_trailing_blanks(std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}
