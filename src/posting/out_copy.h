// Copies of sent mail in the caller's OUT directory.
#pragma once

#include <string>

// The stem of a copy's name for a destination address: the host's first
// label, or a local name cut at its first punctuation, at most 8 characters;
// "noname" when nothing is left.
std::string out_copy_stem(const std::string& address);
// Keeps a copy of the submission as OUT\<stem>.<nnn> (the first free number
// from 001) when userDir has a directory OUT.
void save_out_copy(const std::string& submissionPath, const std::string& address);
