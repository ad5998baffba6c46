// Answering an article in public: the target group from Followup-To or the
// current group, the "Re:" subject, the optional quote, the editor and RNEWS
// with a References line that threads the answer below the article.
#pragma once

#include <string>

#include "posting/posting_group.h"

// `articleFile` names the answered article in the current (news) directory;
// it is only read. `currentGroup` is the open group's name. The caller makes
// the news directory current and redraws afterwards.
void post_follow_up(const std::string& articleFile, const std::string& currentGroup,
                    const GroupFinder& find);
