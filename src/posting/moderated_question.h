// The question before an article for a moderated group goes to its moderator.
#pragma once

#include <string>

#include "posting/posting_group.h"

// MOD of the last group for which ask_moderated found a moderator (at most
// 119 characters); kept for the whole run.
extern std::string moderatorAddress;

// 0 when the group has no moderator (or is not found), 1 when the caller
// agrees to mail the article to moderatorAddress, -1 when the caller declines
// or leaves the question. `record` receives the group's record when found.
int ask_moderated(const std::string& name, const GroupFinder& find, PostingGroup& record);
