// The part files of a binary posting in the caller's directory:
// "$$$1.UUE", "$$$2.UUE", ... as the uuencoder writes them.
#pragma once

#include <string>

// "<dir>\$$$", the base the uuencoder is given.
std::string binary_part_base(const std::string& dir);
// "<dir>\$$$<k>.UUE".
std::string binary_part_path(const std::string& dir, int k);
// Deletes the part names of the reader's own in dir ("$$$" and digits, or
// none, then ".UUE"): parts a stopped posting left behind must not be sent
// with the next binary. Other names ($$$NOTES.UUE) are the caller's.
void remove_binary_parts(const std::string& dir);
// The parts one encoding made: $$$1.UUE, $$$2.UUE, ... up to the first
// number that does not exist.
int count_binary_parts(const std::string& dir);
