// The header-filtered copy of an article for the viewer.
#pragma once

#include <string>

#include "frame/header_keywords.h"

// True when keyword 1 shows the whole article: empty or a prefix of "ALL".
bool shows_whole_article(const HeaderKeywords& keywords);
// Writes the kept header lines and the body of `articleFile` to `copyPath`.
// The fatal endings end the process directly with status -2.
void write_filtered_copy(const std::string& articleFile, const std::string& copyPath);
