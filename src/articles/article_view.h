// Viewing an article through the outside viewer, with the header cut down to
// the caller's header keywords.
#pragma once

#include <string>

#include "frame/header_keywords.h"

// True when keyword 1 shows the whole article: empty or a prefix of "ALL".
bool shows_whole_article(const HeaderKeywords& keywords);
// True when a header line starting `line` is kept: it begins with one of
// the keywords in use (keyword 1 up to the last non-empty one; an empty one
// among them keeps nothing), compared without regard to case.
bool header_line_kept(const HeaderKeywords& keywords, const std::string& line);
// Results of write_filtered_copy.
constexpr int kCopyMade = 0;
constexpr int kNoArticle = -1;   // the article cannot be read: no copy
constexpr int kCopyFailed = -2;  // a write failed: box shown, the copy removed
// Writes the kept header lines and the body of `articleFile` to `copyPath`,
// which must not exist yet (it is created exclusively and noted as a
// temporary file of the run; the caller drops it). The fatal endings end the
// process directly with status -2.
int write_filtered_copy(const std::string& articleFile, const std::string& copyPath);
