// Running outside programs through the command interpreter.
#pragma once

#include <string>

struct ChildRunner {
  // Default swap directory and allowed swap kinds (kept as data: nothing is
  // swapped on this host).
  static void init(const std::string& swapDir, int swapKinds);
  // Runs the command tail ("/c...") and waits: the program's exit status,
  // -1 when it could not be started, -2 when a hang-up's grace ran out
  // while it still ran. The intakes and the encoder ("rnews", "rmail",
  // "uuencode") run in a process group of their own, so that a hang-up
  // does not stop them half-way; every other program is ended by a hang-up
  // (and by a limit of the call). With `stderrPath` (a DOS path) the
  // program's standard error goes to that file.
  static int run(const std::string& label, const std::string& tail,
                 const std::string& stderrPath = "");
  // The command-processor call: 0 when the command ran, non-zero when it
  // could not be started.
  static int shell(const std::string& command);
  // The swap directory in force: SWAPDIR, else the init directory, else TEMP
  // or TMP.
  static std::string swap_dir();
  // The swap kinds given at start-up (255: all).
  static int swap_kinds();
};
