// Text in a declared charset as UTF-8, from the kit's own tables: what an
// editor on a console works in.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Converts `in` from `charset` to UTF-8. UTF-8, US-ASCII, ISO-8859-1,
// ISO-8859-15, Windows-1252 and CP437 come from the kit's tables; any other
// charset goes through CP437 (convert_to_cp437), so it keeps what CP437
// shows. A malformed byte becomes U+FFFD. Returns 0, or -1 when the charset
// is unknown (out is then empty).
int convert_to_utf8(std::string_view in, std::string_view charset, std::string& out);

// CP437 bytes (a BBS terminal's text) as UTF-8; the control bytes stay
// themselves.
std::string cp437_text_to_utf8(std::string_view in);

}  // namespace kit
