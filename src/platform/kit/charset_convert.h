// Text in any character set the host's iconv knows, converted to the CP437
// bytes the screen shows.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool valid_utf8(std::string_view text);
// True when the text has a byte of 128 or more.
bool has_8bit(std::string_view text);

// Converts `in` from `charset` to CP437. What CP437 lacks gets a stand-in
// ("-" for a dash, '"' for curly quotes, the bare letter for one with an
// accent CP437 has not, "?" when nothing fits); a malformed byte becomes
// "?". Returns 0, or -1 when the charset is unknown (out is then empty).
int convert_to_cp437(std::string_view in, std::string_view charset, std::string& out);

}  // namespace kit
