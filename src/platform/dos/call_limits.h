// The limits of a call: the time the BBS gives the caller, and how long the
// caller may type nothing. Each is warned of once, a minute before, where it
// is longer than that, and ends the call as a hang-up does when it is
// reached (kEndTimeUp, kEndIdle).
#pragma once

namespace proc {

// The caller's time left in seconds, counted from now; negative: no limit.
void set_time_left(long seconds);
// The inactivity limit in seconds, counted from now; 0: none.
void set_idle_limit(long seconds);
long idle_limit();
// The caller typed something: the inactivity time starts anew.
void note_activity();
// While held, the caller's keys go where the door cannot see them (a program
// that has the terminal to itself): the inactivity time stands still, and
// starts anew when the hold ends.
void hold_idle(bool held);

// Looks at the clock. A limit that is reached becomes the pending hang-up.
// Returns the limit whose warning is due and not given yet (kEndTimeUp or
// kEndIdle), 0 when there is none.
int check_limits();
// The warning of `limit` is given: not again (for inactivity, not before the
// caller has typed something).
void warning_given(int limit);
// Milliseconds until the next warning or end (only the next end for a wait
// that cannot give a warning), -1 when there is none.
long ms_to_next_limit(bool warnings = true);

}  // namespace proc
