// Fuzz target: the reader's configuration file, read through the DOS file
// services and checked as start-up checks it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/config_file.h"
#include "fuzz_site.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsite::write_file("tidepool.cfg", data, size);
  ReaderConfig config;
  std::string message;
  if (read_config_file("c:\\tidepool.cfg", config, message) == 0) {
    check_config_values(config, message);
    check_capacities(config, message);
  } else if (message.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
