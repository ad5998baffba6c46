// Reading a text file in the pieces a fixed line buffer takes.
#pragma once

#include <string>

#include "platform/dos/dos_file.h"

// The size of the line buffer that outgoing and quoting code reads through.
constexpr int kPieceBuffer = 4050;

// The next piece: the characters up to and including the next newline, but
// fewer than `size` of them. NUL bytes are kept. False at the end of the file.
bool read_piece(dos::File& file, std::string& piece, int size = kPieceBuffer);

// Removes the blanks at the end of the text (blanks only).
void drop_trailing_blanks(std::string& text);
