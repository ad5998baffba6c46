// Posting a new article: the group and subject dialog, the rights, the
// warning text and the moderated question, then the editor and RNEWS.
#pragma once

#include <string>

#include "posting/posting_group.h"

// `entryName` is the group name at the start of the group list entry. The
// caller makes the news directory current and redraws afterwards.
void post_article(const std::string& entryName, const GroupFinder& find);
