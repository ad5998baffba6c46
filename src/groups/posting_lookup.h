// The group table as the posting steps see it: a fresh lookup that hands the
// record's fields over as values.
#pragma once

#include "posting/posting_group.h"

GroupFinder posting_group_finder();
