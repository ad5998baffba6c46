// The caller's login and the node as tokens of an address, a Message-ID or a
// Path line, which allow fewer characters than a header value.
#pragma once

#include <string>
#include <string_view>

// The text as a dot-atom: letters, digits and !#$%&'*+-/=?^_`{|}~ stay, and
// dots that stand between two of them; every other byte becomes "_". An
// empty text gives "_".
std::string as_dot_atom(std::string_view text);

// The text as the last entry of a Path line: letters, digits, "-" and "_"
// stay, every other byte becomes "_". An empty text gives "_".
std::string as_path_tail(std::string_view text);
