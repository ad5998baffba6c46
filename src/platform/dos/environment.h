// Environment variables as the DOS run time offers them.
#pragma once

#include <string>

namespace dos {

// True and the value when the variable is set.
bool get_env(const std::string& name, std::string& value);
void set_env(const std::string& name, const std::string& value);

}  // namespace dos
