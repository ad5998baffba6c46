// Fuzz target: the key-script parser of the headless backend.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<int> keys;
  std::string err;
  bool ok = kit::parse_key_script(script, keys, err);
  if (!ok && err.empty())
    __builtin_trap();
  // Each key takes at least one character of the script.
  if (ok && keys.size() > script.size())
    __builtin_trap();
  for (int key : keys) {
    if (key < 0 || key > 0xFFFF)
      __builtin_trap();
  }
  return 0;
}
