// The order the caller picks for article pages, and the SORT menu that picks
// it; both list screens offer it.
#pragma once

enum SortMode : int { kSortTime = 0, kSortThread = 1, kSortSubject = 2, kSortNone = 3 };

// The SORT menu; sets the setup's sort type unless left with Esc.
void choose_sort_mode();
