// Writes a decoded file into the current directory and nowhere else.
#pragma once

#include <string>

namespace uu {

// The last component of a begin line's name ("../x", "c:\a\b", "/etc/x"
// keep "x"); empty when nothing usable is left.
std::string local_name(const std::string& name);

// Writes data to a fresh file in the current directory, then renames it to
// name. A name that name_refusal turns down is not written; an existing link
// is replaced, never written through, any other name that is there already
// is left alone, and a failure leaves no half-written file. 0 done, -1
// failed (message says why).
int write_local_file(const std::string& name, unsigned mode, const std::string& data,
                     std::string& message);

}  // namespace uu
