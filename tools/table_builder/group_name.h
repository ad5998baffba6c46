// What may stand in GRP_NAME and ALIAS: a newsgroup name, and the way a name
// that is none is shown in a message.
#pragma once

#include <string>
#include <string_view>

namespace tables {

// Components of ASCII letters, digits, '+', '-' and '_', joined by single
// dots. The table's width is the caller's concern.
bool is_newsgroup_name(std::string_view name);

// The name with every byte outside printable ASCII, and the backslash,
// written as \xNN, so that a message never carries control bytes.
std::string shown_name(std::string_view name);

}  // namespace tables
