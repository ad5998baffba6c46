// Environment variables over the host process environment.
#include "platform/dos/environment.h"

#include <cstdlib>

namespace dos {

// A variable set to nothing still counts as set; on false `value` keeps its old contents.
bool get_env(const std::string& name, std::string& value) {
  if (name.empty())
    return false;
  const char* v = std::getenv(name.c_str());
  if (!v)
    return false;
  value = v;
  return true;
}

void set_env(const std::string& name, const std::string& value) {
  // setenv itself refuses both kinds of name.
  if (name.empty() || name.find('=') != std::string::npos)
    return;
  ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace dos
