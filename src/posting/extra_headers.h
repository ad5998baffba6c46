// The extra header questions a group's ASK fields name.
#pragma once

#include <string>

#include "platform/dos/dos_file.h"
#include "posting/group_header_fields.h"

// Asks one question per named ASK field, in order up to the first empty one,
// and writes each answered line ("name: answer") into the open header file.
// The answer to a field named Distribution replaces `distribution` instead.
// 0, or -1 when a question was left with a key other than Enter.
int ask_extra_headers(dos::File& file, const GroupHeaderFields& group, std::string& distribution);
