// The caller's identity from the command line Waffle passes.
#include "frame/command_line.h"

#include <cstdint>

#include "frame/text_utils.h"

// Checks the program's arguments and turns them into a UserIdentity. fill_identity and
// make_real_name index argv without testing argc, so argument_count_ok has to pass first. Entries
// 2 to 4 give the login name, group and access level; entries 5 and 6 are the optional names.
bool argument_count_ok(int argc) {
  return argc >= 5 && argc <= 7;
}

std::string check_login_name(const std::string& login) {
  bool bad = login.empty() || login == "." || login == "..";
  for (char c : login) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || c == ' ' || u < 32 || u == 127)
      bad = true;
  }
  if (!bad)
    return "";
  return "!!! LOGIN NAME NOT USABLE AS USER DIRECTORY !!!";
}

std::string make_real_name(int argc, char** argv) {
  std::string name;
  if (argc == 5) {
    name = ".. noname ..";
  } else {
    name = argv[5];
    // With argc 6 the single name stands alone; with argc 7, "Ann" and "Lee" become "Ann Lee".
    if (argc == 7)
      name += std::string(" ") + argv[6];
  }
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      c = ' ';
  }
  if (name.size() > 79)
    name.resize(79);
  return name;
}

void fill_identity(int argc, char** argv, UserIdentity& user) {
  user.loginName = argv[2];
  user.userGroup = static_cast<int32_t>(parse_long(argv[3]));
  user.accessLevel = static_cast<int32_t>(parse_long(argv[4]));
  user.realName = make_real_name(argc, argv);
}
