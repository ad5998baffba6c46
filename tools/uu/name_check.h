// The name on a begin line is hostile: it may carry terminal controls, or
// words and redirections for the command line it is later handed to.
#pragma once

#include <string>
#include <string_view>

namespace uu {

// Empty when name may become a file name; else why not ("it holds a
// blank"). Refused: control characters (C0, DEL, C1: as code points when
// the name is valid UTF-8, else as bytes), blanks anywhere, and < > |.
std::string name_refusal(std::string_view name);

// The name for a message: every control character replaced by '?'.
std::string shown_name(std::string_view name);

}  // namespace uu
