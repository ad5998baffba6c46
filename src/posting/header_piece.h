// Reading an article's header in pieces through a 4050-byte line buffer.
#pragma once

#include <string>

#include "platform/dos_file.h"

// The next piece: up to and including a line feed, at most 4049 characters,
// trailing blanks dropped. False at the end of the file.
bool read_header_piece(dos::File& file, std::string& piece);

// True for the piece that ends the header: empty or starting a new line.
inline bool ends_header(const std::string& piece) {
  return piece.empty() || piece[0] == '\n';
}
