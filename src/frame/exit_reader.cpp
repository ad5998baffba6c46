// The common exit of the reader.
#include "frame/exit_reader.h"

#include "platform/dos/process.h"

void exit_reader(int status) {
  // The exit hooks release what start-up set up, restore the terminal and
  // write the last screen-log block.
  proc::end_process(status);
}
