// The entry point of the tidepool executable.
#include "app/startup.h"

int main(int argc, char** argv) {
  reader_main(argc, argv);
}
