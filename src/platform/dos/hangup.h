// A hang-up or termination of the call: asked for by the signal handlers, by
// a terminal backend whose input has ended (carrier lost) or by a limit of
// the call that is reached, carried out by the next key read through the
// reader's own way out.
#pragma once

namespace proc {

// The ends of a call that come from no signal: its time is up, or the caller
// typed nothing for too long. The call ends as after a hang-up, status 0.
constexpr int kEndTimeUp = -1;
constexpr int kEndIdle = -2;

// The status the process ends with after `reason`: 128 + the signal, 0 for
// a limit of the call.
int hangup_status(int reason);

// Marks the call as ended by `signal` (SIGHUP, SIGTERM, or kEndTimeUp or
// kEndIdle). Safe in a signal handler; the first request wins. A backend
// that loses its caller calls this and lets its key read return.
void request_hangup(int signal);
// The signal (or limit) of the pending hang-up, 0 when there is none.
int hangup_signal();

// The reader's way out after a hang-up: it gets the signal (or limit) and
// ends the process (status hangup_status).
using HangupExit = void (*)(int signal);
void set_hangup_exit(HangupExit exit);

// Called by the key read when a hang-up is pending: runs the way out once
// (which does not return). While it runs, further calls return at once so
// that no box waits for an answer; without a way out set, the process ends
// with hangup_status.
void take_hangup();

}  // namespace proc
