// The opening steps that a new article and a binary posting share: the group
// of the list entry with its rights and warning text, then the form with the
// group name and one more field.
#pragma once

#include <string>

#include "posting/posting_group.h"

// Looks the list entry's group up (a group the table lacks ends the reader),
// tests its rights and shows its warning text. `name` receives the table's
// name for it (its ALIAS when only that index holds it), at most 119
// characters. 0 to go on, -1 when the posting is refused.
int open_posting(const std::string& entryName, const GroupFinder& find, std::string& name);

// The form under "Post to group: " with the group name and, below `prompt`,
// one field of `width` characters that starts blank and is cut with
// trim_to(`cut`). False unless accepted with Enter on the last field. A
// prefilled name longer than its field is kept whole unless the caller
// changes what the field shows; otherwise it is cut to 79 characters.
bool read_posting_form(const char* prompt, int width, int cut, std::string& name,
                       std::string& value);
