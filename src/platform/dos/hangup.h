// A hang-up or termination of the call: asked for by the signal handlers or
// by a terminal backend whose input has ended (carrier lost), carried out by
// the next key read through the reader's own way out.
#pragma once

namespace proc {

// Marks the call as ended by `signal` (SIGHUP, SIGTERM). Safe in a signal
// handler; the first request wins. A backend that loses its caller calls
// this and lets its key read return.
void request_hangup(int signal);
// The signal of the pending hang-up, 0 when there is none.
int hangup_signal();

// The reader's way out after a hang-up: it gets the signal and ends the
// process (status 128 + signal).
using HangupExit = void (*)(int signal);
void set_hangup_exit(HangupExit exit);

// Called by the key read when a hang-up is pending: runs the way out once
// (which does not return). While it runs, further calls return at once so
// that no box waits for an answer; without a way out set, the process ends
// with 128 + signal.
void take_hangup();

}  // namespace proc
