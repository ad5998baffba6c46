// Entry fields over texts that may be longer than the field shows.
#pragma once

#include <cstddef>
#include <string>

// The field's buffer: the text blank-padded to `width`, or the part of it the
// field shows.
std::string entry_buffer(const std::string& text, std::size_t width);
// After the read: the field as edited, or the whole text when the field was
// left as it was, so that what the field could not show is not lost.
std::string entry_result(const std::string& text, const std::string& field);
