// Reading an article's header in pieces through the 4050-byte line buffer.
#pragma once

#include <string>

#include "platform/dos/dos_file.h"
#include "posting/piece_reader.h"

// The next piece with its trailing blanks dropped. False at the end of the
// file.
inline bool read_header_piece(dos::File& file, std::string& piece) {
  if (!read_piece(file, piece))
    return false;
  drop_trailing_blanks(piece);
  return true;
}

// True for the piece that ends the header: empty or starting a new line.
inline bool ends_header(const std::string& piece) {
  return piece.empty() || piece[0] == '\n';
}
