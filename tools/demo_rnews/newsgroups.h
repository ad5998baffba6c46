// The Newsgroups line of an article.
#pragma once

#include <string>
#include <vector>

// The groups named in the header's Newsgroups line (name compared without
// regard to case), blanks around each removed, repeats and empty names
// dropped. False when the header has no such line.
bool newsgroups_of(const std::string& article, std::vector<std::string>& groups);
