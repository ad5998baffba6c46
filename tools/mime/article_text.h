// An article as a reader wants to see it: the header with its encoded-words
// decoded, the text parts with their transfer encodings undone and in the
// terminal's charset, the other parts listed by name, type and size.
#pragma once

#include <string>
#include <string_view>

#include "mime/text_charset.h"

namespace mime {

// The article's text for the terminal; nothing in it steers the terminal.
std::string article_text(std::string_view article, TerminalCharset charset);

}  // namespace mime
