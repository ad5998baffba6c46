// The warnings and the last message of the limits of the call.
#include "app/limit_notices.h"

#include <poll.h>

#include <string>

#include "frame/centred_box.h"
#include "frame/message_box.h"
#include "platform/dos/hangup.h"
#include "platform/interp/pty_relay.h"
#include "platform/kit/key_source.h"
#include "platform/kit/screen.h"
#include "platform/terminal/terminal.h"

namespace {

// How long the last message stays before the door ends.
constexpr int kEndMessageMs = 3000;

void warn_in_box(int limit) {
  MessageBox::show(limit == proc::kEndTimeUp
                       ? "!!! ONE MINUTE OF YOUR TIME IS LEFT, THEN THE DOOR ENDS !!!"
                       : "!!! NO KEY FOR A WHILE: WITHOUT ONE THE DOOR ENDS IN A MINUTE !!!");
}

std::string warn_on_bottom_row(int limit) {
  return limit == proc::kEndTimeUp
             ? " ONE MINUTE OF YOUR TIME IS LEFT: SAVE YOUR TEXT, THEN THE DOOR ENDS "
             : " NO KEY FOR A WHILE: WITHOUT ONE THE DOOR ENDS IN A MINUTE ";
}

}  // namespace

void install_limit_notices() {
  kit::set_limit_warning(warn_in_box);
  dos::PtyRelay::set_notice_text(warn_on_bottom_row);
}

void show_limit_end(int reason) {
  std::string text = reason == proc::kEndTimeUp ? "!!! YOUR TIME IS UP: THE DOOR ENDS !!!"
                                                : "!!! NO KEY FOR TOO LONG: THE DOOR ENDS !!!";
  // The box stays on the last screen: the door ends under it.
  CentredBox box(10, 13, static_cast<int>(text.size()), 20);
  box.window().write_centered(0, text);
  kit::refresh();
  // A caller who hangs up meanwhile (a signal) ends the wait.
  if (!kit::headless())
    poll(nullptr, 0, kEndMessageMs);
  box.window().leave_on_screen();
}
