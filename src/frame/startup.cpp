// Placeholder start-up until the frame lands.
#include "frame/startup.h"

#include "platform/process.h"

void reader_main(int, char**) { proc::end_process(0); }
