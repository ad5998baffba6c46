// Names of files in the caller's directory: the ones the reader keeps there
// for itself, and which names a caller or an article may give a file there.
#pragma once

#include <string>
#include <string_view>

// True for a name the reader keeps in the caller's directory (compared
// without regard to case): the join file and its companions, usertp.cfg,
// mailsig, the group's signature file `groupSig` (may be empty), OUT, kept
// unsent texts and drafts, and every temporary, part or scratch name of the
// reader (they all hold "$$$").
bool is_reserved_home_name(std::string_view name, std::string_view groupSig);

// True when the name can stand as one word of a command line and as a plain
// file name of the caller's directory: not empty, no blank, tab, "<", ">",
// "|", path separator or drive colon, and no control character (C0, DEL, or
// C1 as a UTF-8 code point or, in a name that is not UTF-8, as a byte).
bool is_one_word_name(std::string_view name);

// The name as it may be shown on the caller's screen: every control
// character as "?", a UTF-8 name in CP437.
std::string shown_name(std::string_view name);
