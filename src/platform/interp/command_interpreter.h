// Runs a DOS command tail without any shell: "/c" dropped, words split at
// blanks and tabs, "<" and ">"/">>" redirection (NUL and NUL: the null
// device), the program found through the drive map or the host PATH ignoring
// case and .EXE/.COM/.BAT, DOS-path arguments mapped to host paths.
#pragma once

#include <string>
#include <vector>

namespace dos {

struct ParsedCommand {
  std::string program;            // as written
  std::vector<std::string> args;  // as written, program excluded
  std::string stdinPath;          // as written; empty: inherited
  std::string stdoutPath;         // as written; empty: inherited
  bool appendStdout = false;
};

// Splits a command tail; a leading "/c" (either case) is dropped. False when
// no program remains or a redirection lacks its file.
bool parse_command_tail(const std::string& tail, ParsedCommand& out);

// The host path of the program: a word with a drive or a backslash is a DOS
// path, a bare word is searched on the host PATH; case is ignored and an
// extension .EXE, .COM or .BAT may be present on either side. Empty when not
// found.
std::string find_program(const std::string& word);

// A word that begins with a drive letter and colon, or holds a backslash, as a
// host path; any other word unchanged.
std::string map_argument(const std::string& word);

// How a child runs beyond its command tail.
struct RunOptions {
  // A standard-output redirection to the null device is not applied: a
  // full-screen program keeps the terminal.
  bool keepOutput = false;
  // Let finish after a hang-up: it stays out of the terminal's foreground,
  // so a hang-up of the caller, which reaches the terminal's foreground,
  // does not stop it half-way, and while a hang-up is pending it is waited
  // for at most graceSeconds more. Every other child (the viewer, the
  // editor) gets the terminal and is ended with its process group once the
  // call has ended (a hang-up, a limit of the call), within a few seconds.
  bool ownGroup = false;
  int graceSeconds = 120;
  // Its standard error goes to this file (a DOS path, created or emptied);
  // empty: inherited.
  std::string stderrPath;
};

// The result of a child that was still running when a hang-up's grace ran
// out; it is left to finish on its own.
constexpr int kChildStillRunning = -2;

// Runs the tail and waits for the child, with the terminal handed to it.
// Returns the child's exit status (128 + the signal that ended it), -1 when
// it could not be started, or kChildStillRunning.
int run_command_tail(const std::string& tail, const RunOptions& options = {});

// Called around every child: the screen layer hands the terminal over and
// takes it back (redrawing).
void set_terminal_handover(void (*before)(), void (*after)());

// While on, a child that is not let finish after a hang-up runs on a
// pseudo-terminal of its own that the door relays to the caller's
// connection on its standard input and output (pty_relay.h): set while the
// door talks to the caller over that connection itself.
void set_relay_children(bool on);
bool relaying_children();

}  // namespace dos
