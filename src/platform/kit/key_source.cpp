// The installed key source behind get_key.
#include "platform/kit/key_source.h"

#include "platform/dos/call_limits.h"
#include "platform/dos/hangup.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {
KeySource installed = nullptr;
LimitWarning warn = nullptr;
}  // namespace

void set_key_source(KeySource source) {
  installed = source;
}

void set_limit_warning(LimitWarning warning) {
  warn = warning;
}

int get_key() {
  // A hang-up ends the run here, in ordinary code rather than in the signal
  // handler; inside its own way out every read answers Esc at once.
  while (proc::hangup_signal() == 0) {
    int due = proc::check_limits();
    if (proc::hangup_signal() != 0)
      break;
    if (due != 0) {
      // Given once, before it is shown: the warning's own key read must not
      // give it again.
      proc::warning_given(due);
      if (warn)
        warn(due);
      continue;
    }
    int key = installed ? installed() : kEsc;
    if (proc::hangup_signal() != 0)
      break;
    if (key == kNoKey)
      continue;
    proc::note_activity();
    return key;
  }
  proc::take_hangup();
  return kEsc;
}

}  // namespace kit
