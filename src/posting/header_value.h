// Texts that go into one line of an outgoing header.
#pragma once

#include <string>
#include <string_view>

// The text with every control character (0-31 and 127) made a blank, so that
// a value can never end its header line or start another.
std::string header_value(std::string_view text);
