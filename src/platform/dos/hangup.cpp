// The pending hang-up and the reader's way out after it.
#include "platform/dos/hangup.h"

#include <csignal>

#include "platform/dos/process.h"

namespace proc {
namespace {
volatile std::sig_atomic_t pending = 0;
HangupExit wayOut = nullptr;
bool running = false;
int callsWhileRunning = 0;
// Enough for every box the way out may show; beyond it something loops.
constexpr int kMaxCallsWhileRunning = 64;
}  // namespace

int hangup_status(int reason) {
  return reason > 0 ? 128 + reason : 0;
}

void request_hangup(int signal) {
  if (pending == 0)
    pending = signal;
}

int hangup_signal() {
  return pending;
}

void set_hangup_exit(HangupExit exit) {
  wayOut = exit;
}

void take_hangup() {
  int signal = pending;
  if (signal == 0)
    return;
  if (running) {
    if (++callsWhileRunning > kMaxCallsWhileRunning)
      end_process(hangup_status(signal));
    return;
  }
  running = true;
  if (wayOut)
    wayOut(signal);
  end_process(hangup_status(signal));
}

}  // namespace proc
