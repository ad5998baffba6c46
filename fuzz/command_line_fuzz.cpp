// Fuzz target: the command line Waffle passes (argument count, login name,
// real name, identity) and the command-tail splitter of the interpreter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "fuzz_site.h"
#include "platform/interp/command_interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // NUL bytes separate the arguments, as they do in the argument vector.
  std::vector<std::string> words{"tidepool"};
  std::size_t start = 0;
  while (start <= text.size() && words.size() < 9) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos)
      end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  if (argument_count_ok(argc)) {
    check_login_name(argv[2]);
    UserIdentity user;
    fill_identity(argc, argv.data(), user);
    if (user.realName.size() > 79)
      __builtin_trap();
  }

  dos::ParsedCommand cmd;
  if (dos::parse_command_tail(text, cmd)) {
    if (cmd.program.empty())
      __builtin_trap();
    for (const std::string& a : cmd.args) dos::map_argument(a);
  }
  return 0;
}
