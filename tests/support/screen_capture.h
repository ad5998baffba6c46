// Runs a piece of the reader in-process on the headless screen with scripted
// keys and hands back the screen log blocks written before each key.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/screen.h"
#include "platform/terminal/key_script.h"
#include "support/run_reader.h"

namespace tptest {

inline std::vector<ScreenShot> capture(const std::string& keys, const std::function<void()>& body) {
  std::string dir = make_scratch_dir("frame-capture");
  write_file(dir + "/screen", "");
  std::vector<int> codes;
  std::string err;
  if (!kit::parse_key_script(keys, codes, err))
    return {};
  kit::set_script_keys(std::move(codes));
  ::setenv("TIDEPOOL_SCREEN", (dir + "/screen").c_str(), 1);
  ::setenv("TIDEPOOL_SCREEN_ATTRS", "1", 1);
  body();
  ::unsetenv("TIDEPOOL_SCREEN");
  ::unsetenv("TIDEPOOL_SCREEN_ATTRS");
  return parse_screen_log(read_file(dir + "/screen"));
}

}  // namespace tptest
