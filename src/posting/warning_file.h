// The warning text a group's WARN field names, shown before posting.
#pragma once

#include "posting/posting_group.h"

// Pages the file in a full-screen window, 21 pieces on the first page and 20
// on each later one, waiting for a key after each. A file that cannot be read
// shows "!!! CAN'T READ WARNING FILE !!!"; posting goes on either way.
void show_warning_file(const PostingGroup& record);
