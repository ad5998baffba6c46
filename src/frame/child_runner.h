// Running outside programs through the command interpreter.
#pragma once

#include <string>

struct ChildRunner {
  // Default swap directory and allowed swap kinds (kept as data: nothing is
  // swapped on this host).
  static void init(const std::string& swapDir, int swapKinds);
  // Runs the command tail ("/c..."), waits; the result is not reported.
  static int run(const std::string& label, const std::string& tail);
  // The command-processor call: 0 when the command ran, non-zero when it
  // could not be started.
  static int shell(const std::string& command);
  // The swap directory in force: SWAPDIR, else the init directory, else TEMP
  // or TMP.
  static std::string swap_dir();
  // The swap kinds given at start-up (255: all).
  static int swap_kinds();
};
