// Header texts of articles and mail as the screen shows them: MIME
// encoded-words decoded and every character set turned into CP437.
#pragma once

#include <string>
#include <string_view>

// The header value that starts at `text`: up to its line end, with the
// continuation lines (those that start with a blank or a tab) joined on.
std::string unfold_header_value(std::string_view text);

// The charset parameter of an unfolded Content-Type value, in lower case;
// empty when there is none.
std::string charset_parameter(std::string_view value);

// The charset parameter of the Content-Type line in the header part of
// `article` (up to its first empty line); empty when there is none.
std::string content_type_charset(std::string_view article);

// Decodes the encoded-words ("=?charset?B?...?=" and "=?charset?Q?...?=") of a
// header value and converts the text to CP437. Plain text with 8-bit bytes is
// read as UTF-8 when it is valid UTF-8, else in `fallbackCharset` when one is
// given; else it stays as it is (the BBS's own articles are CP437). An
// encoded-word that cannot be decoded stays as it is.
std::string header_text_to_cp437(std::string_view value, std::string_view fallbackCharset = {});

// unfold_header_value, then header_text_to_cp437; a value with neither an
// encoded-word nor an 8-bit byte comes back as unfolded, not copied again.
std::string header_value_to_cp437(std::string_view text, std::string_view fallbackCharset = {});

// The same into UTF-8, for a console's editor: 8-bit text that is neither
// UTF-8 nor in `fallbackCharset` is taken as CP437.
std::string header_value_to_utf8(std::string_view text, std::string_view fallbackCharset = {});
