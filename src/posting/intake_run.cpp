// Handing a message to the BBS's intake program, RNEWS or RMAIL.
#include "posting/intake_run.h"

#include "frame/child_runner.h"
#include "frame/message_box.h"
#include "platform/dos/ascii_case.h"

int run_intake(const std::string& label, const std::string& tail) {
  if (ChildRunner::run(label, tail) >= 0)
    return 0;
  // A program that never started took nothing: saying nothing would lose the
  // message without a word.
  MessageBox::show("!!! CAN'T START " + dos::upper_ascii(label) + " !!!");
  return -1;
}
