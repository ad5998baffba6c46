// The orders of an article page and the SORT menu.
#pragma once

#include "articles/article_line.h"

enum SortMode : int { kSortTime = 0, kSortThread = 1, kSortSubject = 2, kSortNone = 3 };

int compare_by_time(const ArticleLine& a, const ArticleLine& b);
int compare_by_subject(const ArticleLine& a, const ArticleLine& b, int compareLength);
int compare_by_thread(const ArticleLine& a, const ArticleLine& b, int compareLength);
// Sorts `count` lines by `mode` (any value other than 0, 1, 2 leaves them).
void sort_lines(ArticleLine* lines, int count, int mode, int compareLength);

// The SORT menu; sets the setup's sort type unless left with Esc.
void choose_sort_mode();
