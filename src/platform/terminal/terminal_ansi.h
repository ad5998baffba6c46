// The ANSI-BBS backend: the caller's connection on standard input and output,
// a BBS terminal at the other end that shows CP437 bytes and needs no
// terminfo entry.
#pragma once

#include <string>

#include "platform/kit/screen.h"

namespace kit {

// Takes the connection over (raw mode when it is a terminal line); -1 with a
// message when the terminal reports less than 80 x 25 even after a resize
// request.
int ansi_start(std::string& err);
// Gives the connection back as it was.
void ansi_stop();
// Sends what changed since the last draw.
void ansi_draw(const ScreenModel& model);
// Resets what line noise may have changed, clears the screen and sends the
// whole model.
void ansi_repaint(const ScreenModel& model);
// The next key as a DOS code; -2 when a signal interrupted the wait. A lost
// connection raises a hang-up and returns -2.
int ansi_get_key(const ScreenModel& model);
// Around a child program: a cleared screen with the cursor at home, then a
// full redraw.
void ansi_suspend();
void ansi_resume(const ScreenModel& model);

}  // namespace kit
