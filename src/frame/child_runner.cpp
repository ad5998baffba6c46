// Running outside programs through the command interpreter.
#include "frame/child_runner.h"

#include "platform/dos/environment.h"
#include "platform/interp/command_interpreter.h"

namespace {
// Nothing is swapped on this host; the settings are kept for swap_dir.
std::string initSwapDir;
int allowedSwapKinds = 0;
}  // namespace

void ChildRunner::init(const std::string& swapDir, int swapKinds) {
  initSwapDir = swapDir;
  allowedSwapKinds = swapKinds;
}

int ChildRunner::run(const std::string& label, const std::string& tail,
                     const std::string& stderrPath) {
  // The label names the child's first argument on a swapping runner; the
  // interpreter starts the program under its own name. The editor draws on
  // the terminal, so its output is never sent to NUL.
  dos::RunOptions options;
  options.keepOutput = label == "edit";
  options.ownGroup = label == "rnews" || label == "rmail" || label == "uuencode";
  options.stderrPath = stderrPath;
  return dos::run_command_tail(tail, options);
}

int ChildRunner::shell(const std::string& command) {
  return dos::run_command_tail("/c " + command) == -1 ? 1 : 0;
}

std::string ChildRunner::swap_dir() {
  std::string value;
  if (dos::get_env("SWAPDIR", value) && !value.empty())
    return value;
  if (!initSwapDir.empty())
    return initSwapDir;
  if (dos::get_env("TEMP", value) && !value.empty())
    return value;
  if (dos::get_env("TMP", value) && !value.empty())
    return value;
  return "";
}

int ChildRunner::swap_kinds() {
  return allowedSwapKinds;
}
