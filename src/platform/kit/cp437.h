// The glyphs of the 256 CP437 bytes as Unicode, and back.
#pragma once

#include <string>

namespace kit {

// The code point a CP437 byte shows as (byte 0 shows as a blank).
char32_t cp437_to_unicode(unsigned char byte);
// The CP437 byte for a code point; -1 when the code page has none. ASCII maps
// to itself.
int unicode_to_cp437(char32_t cp);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

}  // namespace kit
