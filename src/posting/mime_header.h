// Header values with 8-bit text as they go out: RFC 2047 encoded-words in
// UTF-8, folded where long. Plain ASCII goes out as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The value for a header line whose text so far (name, colon, blank, or the
// part of a From value before a comment) takes `column` characters. The
// caller's texts are CP437 (what the screen and its entry fields hold);
// control characters become blanks as in header_value.
std::string mime_header_value(std::string_view cp437Text, std::size_t column);
