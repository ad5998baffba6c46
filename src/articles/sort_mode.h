// The orders of an article page.
#pragma once

#include "articles/article_line.h"
#include "frame/sort_choice.h"

int compare_by_time(const ArticleLine& a, const ArticleLine& b);
int compare_by_subject(const ArticleLine& a, const ArticleLine& b, int compareLength);
int compare_by_thread(const ArticleLine& a, const ArticleLine& b, int compareLength);
// Sorts `count` lines by `mode` (any value other than 0, 1, 2 leaves them).
void sort_lines(ArticleLine* lines, int count, int mode, int compareLength);
