// What the reader hands to RNEWS and RMAIL: a DOS text file whose header
// starts with the BBS's envelope line "From login".
#pragma once

#include <string>
#include <string_view>

namespace inn {

// CR LF to LF; the text ends at the first Ctrl-Z.
std::string unix_text(std::string_view dos);

// The text without its envelope line: a header line that begins "From "
// (no colon), which BBS intakes read as the sender and news servers refuse.
// Lines may end in LF or CR LF.
std::string drop_envelope_line(std::string_view text);

// The value of the first header line with this name (case ignored), blanks
// around it removed; empty when there is none.
std::string header_value(std::string_view text, std::string_view name);

}  // namespace inn
