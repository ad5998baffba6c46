// The caller's identity from the command line Waffle passes.
#pragma once

#include <string>

#include "frame/user_identity.h"

// 5, 6 or 7 entries (the program itself counted) are accepted.
bool argument_count_ok(int argc);

// A login name becomes a directory name under the site's USER directory, so
// it must be one plain path component: not empty, not "." or "..", without
// "\", "/", ":", blanks or control characters. Empty when it is usable, else
// the message for the standard error stream.
std::string check_login_name(const std::string& login);

// The real name from the first and last names: control characters become
// blanks and the text is cut to 79 characters.
std::string make_real_name(int argc, char** argv);

// Fills login name, user group, access level and real name.
void fill_identity(int argc, char** argv, UserIdentity& user);
