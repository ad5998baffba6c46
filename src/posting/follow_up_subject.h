// The subject of a follow-up, formed from the answered article's Subject line.
#pragma once

#include <string>

// `piece` is the last header piece read before the subject search stopped:
// "Subject:" and T give T without its first character when that begins with
// "Re:" in any case, else "Re:" and T; anything else gives
// "Re: ... no subject ...". Cut at the first line end, at most 79 characters.
std::string follow_up_subject(const std::string& piece);

// Reads the article's header up to its Subject line and forms the subject.
// False when the file cannot be opened.
bool read_follow_up_subject(const std::string& articleFile, std::string& subject);
