// The caller's identity from the command line Waffle passes, or from the
// drop file a BBS package writes ("CONFIG --drop FILE [USERGROUP]").
#pragma once

#include <string>

#include "frame/drop_file.h"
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

// True when the second argument is "--drop": the drop-file form, whatever
// follows (the Waffle command line has a login name there).
bool drop_form(int argc, char** argv);
// The drop-file form's arguments: the file, and the user group (default 1)
// as a decimal number. Empty when they are usable, else the message for the
// standard error stream.
std::string check_drop_arguments(int argc, char** argv);

// A BBS user name as a login name that check_login_name takes: blanks at
// either end dropped, every blank, control character and character a DOS
// directory name cannot hold (\ / : * ? " < > |) as "_", and "." or ".." as
// underscores.
std::string login_from_name(const std::string& name);

// Fills the identity from the caller of a drop file: the login from the
// alias where there is one, else from the real name; the user group from
// the argument after the file (default 1).
void fill_identity_from_drop(int argc, char** argv, const DropCaller& caller, UserIdentity& user);
