// Fuzz target: the address check that guards the RMAIL command line. An
// address it lets through, made a header value and cut as the mail dialog
// does, must leave the command line as it is meant: RMAIL, the sender option,
// words that are neither options nor DOS paths, the submission as input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/text_utils.h"
#include "fuzz_site.h"
#include "platform/interp/command_interpreter.h"
#include "platform/terminal/key_script.h"
#include "posting/header_value.h"
#include "posting/mail_handover.h"
#include "posting/mail_rights.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string address = header_value(std::string(reinterpret_cast<const char*>(data), size));
  trim_to(address, 80);
  // A refusal is one box, answered by this key.
  kit::set_script_keys({' '});
  if (check_mail_address(address) != 1)
    return 0;
  const std::string submission = "c:\\user\\TMP2.$$$";
  dos::ParsedCommand cmd;
  if (!dos::parse_command_tail(rmail_command("guest", address, submission), cmd))
    __builtin_trap();
  if (cmd.program != "RMAIL" || cmd.stdinPath != submission || cmd.stdoutPath != "NUL:" ||
      cmd.appendStdout || cmd.args.size() < 2 || cmd.args[0] != "-uguest")
    __builtin_trap();
  for (std::size_t i = 1; i < cmd.args.size(); ++i) {
    const std::string& word = cmd.args[i];
    bool drive = word.size() >= 2 && word[1] == ':' &&
                 ((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'));
    if (word[0] == '-' || drive || word.find('\\') != std::string::npos ||
        dos::map_argument(word) != word)
      __builtin_trap();
  }
  return 0;
}
