// Text from an article in any charset iconv knows, made fit for a terminal:
// UTF-8 on a console, CP437 on a BBS terminal.
#pragma once

#include <string>
#include <string_view>

namespace mime {

enum class TerminalCharset { kUtf8, kCp437 };

// CP437 when TIDEPOOL_TERMINAL is "ansi", else UTF-8.
TerminalCharset terminal_charset_from_environment();

bool is_valid_utf8(std::string_view text);

// The bytes as UTF-8: from the declared charset when iconv knows it, else
// as UTF-8 when they are valid UTF-8, else as Latin-1. A byte the charset
// does not have becomes U+FFFD.
std::string text_to_utf8(std::string_view bytes, std::string_view declared);

// Control characters (C0 but tab and line end, DEL, C1) as "?", CR LF and a
// lone CR as LF: nothing the text holds can steer a terminal.
std::string harmless_text(std::string_view utf8);

// UTF-8 as the terminal's bytes: unchanged for kUtf8; for kCp437 through
// iconv's transliteration (accents dropped, "EUR" for the euro, "?" where
// nothing fits).
std::string for_terminal(std::string_view utf8, TerminalCharset charset);

}  // namespace mime
