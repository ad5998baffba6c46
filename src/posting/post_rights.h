// Who may post to a group: GROUP1..GROUP8 against the caller's user group,
// POST against the access level.
#pragma once

#include <cstdint>

#include "posting/posting_group.h"

enum class PostRight { kAllowed, kWrongGroup, kWrongLevel };

// The rule alone, without messages.
PostRight post_right(const PostingGroup& record, int32_t userGroup, int32_t accessLevel);
// The rule for the caller: 1 allowed, -1 refused (the refusal has been shown).
int may_post(const PostingGroup& record);
