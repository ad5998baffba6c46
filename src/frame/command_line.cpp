// The caller's identity from the command line Waffle passes, or from a drop
// file.
#include "frame/command_line.h"

#include <cstdint>
#include <cstring>

#include "frame/text_utils.h"

// Builds a UserIdentity from one of two argument layouts: the positional one, or the one whose
// second argument is "--drop", where the names come from a DropCaller. The check functions return
// an empty string for usable input and otherwise the message text. The fill functions index argv
// without testing argc, so the matching count check has to come first. A drop call with a user
// group also has argc 5 and passes the positional count, so only drop_form tells the two apart.
bool argument_count_ok(int argc) {
  return argc >= 5 && argc <= 7;
}

std::string check_login_name(const std::string& login) {
  bool bad = login.empty() || login == "." || login == "..";
  for (char c : login) {
    // Unsigned, because bytes above 127 could be negative as plain char and would count as control
    // characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || c == ' ' || u < 32 || u == 127)
      bad = true;
  }
  if (!bad)
    return "";
  return "!!! LOGIN NAME NOT USABLE AS USER DIRECTORY !!!";
}

namespace {

bool is_control(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

// Control characters become blanks; at most 79 characters.
std::string clean_real_name(std::string name) {
  for (char& c : name) {
    if (is_control(c))
      c = ' ';
  }
  if (name.size() > 79)
    name.resize(79);
  return name;
}

// The user group argument: digits, with an optional sign.
bool is_number(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-')
    ++p;
  // Nine digits at most, counted after the sign: 999999999 still fits the int32_t the group is
  // cast to.
  if (!*p || std::strlen(p) > 9)
    return false;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9')
      return false;
  }
  return true;
}

}  // namespace

std::string make_real_name(int argc, char** argv) {
  // With argc 5, argv[5] is the terminating null pointer and must not become a string.
  if (argc == 5)
    return ".. noname ..";
  std::string name = argv[5];
  if (argc == 7)
    name += std::string(" ") + argv[6];
  return clean_real_name(name);
}

void fill_identity(int argc, char** argv, UserIdentity& user) {
  user.loginName = argv[2];
  user.userGroup = static_cast<int32_t>(parse_long(argv[3]));
  user.accessLevel = static_cast<int32_t>(parse_long(argv[4]));
  user.realName = make_real_name(argc, argv);
}

bool drop_form(int argc, char** argv) {
  return argc >= 3 && std::strcmp(argv[2], "--drop") == 0;
}

std::string check_drop_arguments(int argc, char** argv) {
  if (argc < 4 || argc > 5 || argv[3][0] == '\0')
    return "!!! THE DROP FILE FORM IS: TIDEPOOL <config file> --drop <drop file> [<user group>] "
           "!!!";
  if (argc == 5 && !is_number(argv[4]))
    return "!!! THE USER GROUP AFTER THE DROP FILE MUST BE A NUMBER !!!";
  return "";
}

std::string login_from_name(const std::string& name) {
  // Outer blanks go first, so " J. Doe " gives "J._Doe"; a name of blanks only gives an empty
  // login, which check_login_name refuses.
  std::size_t first = name.find_first_not_of(' ');
  std::size_t last = name.find_last_not_of(' ');
  std::string login = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  for (char& c : login) {
    if (c == ' ' || is_control(c) || std::strchr("\\/:*?\"<>|", c))
      c = '_';
  }
  if (login == "." || login == "..")
    login.assign(login.size(), '_');
  return login;
}

void fill_identity_from_drop(int argc, char** argv, const DropCaller& caller, UserIdentity& user) {
  user.loginName = login_from_name(caller.alias.empty() ? caller.realName : caller.alias);
  user.userGroup = argc == 5 ? static_cast<int32_t>(parse_long(argv[4])) : 1;
  user.accessLevel = caller.accessLevel;
  user.realName = caller.realName.empty() ? ".. noname .." : clean_real_name(caller.realName);
  user.node = caller.node;
}
