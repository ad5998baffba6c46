// Sender, subject and size of an article as its list line shows them.
#pragma once

#include <string>
#include <string_view>

// The text searched for the header: at most the first 4095 bytes of the
// article as read in text mode.
constexpr int kHeaderTextMax = 4095;

// The bytes of an article file read for its header: enough for
// kHeaderTextMax characters of text even when every line ends in CR LF.
constexpr int kHeaderBytesMax = 8192;

// Sets the 57-character subject and the 10-character sender from the start of
// an article, in CP437 (encoded-words decoded, the article's charset or UTF-8
// converted). Only `data` up to its first NUL byte is looked at.
void parse_article_header(std::string_view data, std::string& sender, std::string& subject);
// parse_article_header on the start of an article file read in text mode,
// given the file's first kHeaderBytesMax bytes (or all of a shorter file) as
// they are on disk.
void parse_article_bytes(std::string_view bytes, std::string& sender, std::string& subject);
// The subject from the text after "Subject:", blank-padded to 57; `charset`
// is the article's Content-Type charset, if any.
std::string parse_subject(std::string_view text, std::string_view charset = {});
// The sender from the text after "From:", blank-padded to 10.
std::string parse_sender(std::string_view text, std::string_view charset = {});
// "%4ld" of the file length in 64-byte units; 10000 units and more show as
// 9999 so that the line keeps its positions.
std::string size_text(long length);
