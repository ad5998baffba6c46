// The base64 attachments of a MIME article, each a binary of its own.
#pragma once

#include <string_view>
#include <vector>

#include "uu/binary_assembler.h"

namespace uu {

// Every part of the article sent in base64 that is no text to read (it has
// a file name, or a type other than text): its name as the part gives it
// (RFC 2231 and encoded-words decoded, empty when none) and its bytes.
std::vector<Binary> mime_attachments(std::string_view text);

}  // namespace uu
