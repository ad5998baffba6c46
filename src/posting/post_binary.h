// Posting a binary from the caller's directory: the group and file dialog,
// a comment through the editor, the uuencoder's parts each sent as an
// article of its own (or mailed to the moderator).
#pragma once

#include <string>

#include "posting/posting_group.h"

// `entryName` is the group name at the start of the group list entry. The
// caller makes the news directory current and redraws afterwards.
void post_binary(const std::string& entryName, const GroupFinder& find);
