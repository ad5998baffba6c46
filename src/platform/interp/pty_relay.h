// A pseudo-terminal of its own for a program that talks to the caller while
// the door itself talks over its standard input and output (the ANSI-BBS
// mode): the door relays the caller's keys to it (as relay_input.h turns
// them) and its output to the caller. So a hang-up or the end of the
// connection reaches the program, the program's terminal closes with the
// connection, and the keys it gets count as the caller's activity.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/interp/relay_input.h"

namespace dos {

class PtyRelay {
 public:
  // The text shown on the caller's bottom row when a limit's warning is due
  // while the program runs (the limit is kEndTimeUp or kEndIdle); nullptr:
  // the warning waits until the program has ended.
  using NoticeText = std::string (*)(int limit);
  static void set_notice_text(NoticeText text);

  PtyRelay() = default;
  ~PtyRelay();
  PtyRelay(const PtyRelay&) = delete;
  PtyRelay& operator=(const PtyRelay&) = delete;

  // Opens the pair, the program's side as large as the connection (80 x 25
  // when the connection has no size). 0, or -1 when there is no terminal to
  // be had.
  int open();
  // The program's side, for its standard streams and controlling terminal.
  int program_side() const { return slave_; }
  // Once the program has its side: the door keeps only its own.
  void close_program_side();
  // Relays until the program `pid` (leader of its own session) has ended;
  // after a hang-up, a lost connection or a limit of the call it ends the
  // program's group (child_ending.h). The program's exit status as
  // child_status gives it, -1 when it could not be waited for.
  int relay(pid_t pid);

 private:
  // One read of the program's output passed to the caller: false when
  // there was none.
  bool pass_output();
  // One read of the caller's keys, kept for the program.
  void pass_input();
  // What the program can take of the kept keys.
  void pass_keys_on();
  // Waits for the next byte either way, the next limit or kPollMs; once
  // the program is being ended, the caller's keys are no longer read.
  void wait_for_events(bool ending);

  int master_ = -1;
  int slave_ = -1;
  int rows_ = 25;
  bool connectionOpen_ = true;
  bool outputOpen_ = true;
  RelayInputState inputState_;
  std::string toProgram_;
};

}  // namespace dos
