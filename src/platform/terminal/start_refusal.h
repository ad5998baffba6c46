// A refusal at start on a BBS caller's screen. With TIDEPOOL_TERMINAL=ansi
// the door's standard output is the caller's connection, and the BBS clears
// the screen and draws its menu as soon as the door ends: the message is
// shown there and waits for a key, at most kRefusalWaitSeconds, first.
#pragma once

#include <string>

namespace kit {

constexpr int kRefusalWaitSeconds = 30;

// Does nothing unless the door talks to a BBS caller itself (the ANSI-BBS
// backend on a connection, not headless). `onOutput`: the message went to
// standard output already; else it is written there too, unless standard
// error is the same connection.
void show_start_refusal(const std::string& message, bool onOutput);

}  // namespace kit
