// Runs a piece of the frame in-process on the headless screen with scripted
// keys and hands back the screen log blocks written before each key.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/screen.h"
#include "platform/terminal/key_script.h"
#include "support/run_reader.h"

namespace frametest {

inline std::vector<tptest::ScreenShot> capture(const std::string& keys,
                                               const std::function<void()>& body) {
  std::string dir = tptest::make_scratch_dir("frame-capture");
  tptest::write_file(dir + "/screen", "");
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
  return tptest::parse_screen_log(tptest::read_file(dir + "/screen"));
}

}  // namespace frametest
