// Runs pyte_screens.py with Debian's python3, where python3-pyte lives.
#include "support/pyte_screen.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/run_reader.h"

namespace tptest {
namespace {

const char kPython[] = "/usr/bin/python3";

}  // namespace

// A bare import that exits with 0 is the whole check. Both output streams go to /dev/null, so a
// missing module leaves no traceback in the test log.
bool pyte_available() {
  std::string cmd = std::string(kPython) + " -c 'import pyte' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The script's exit status is not looked at: a run that fails part way shows up as fewer screens
// than offsets, so callers compare the two sizes before indexing.
std::vector<PyteScreen> pyte_screens(const std::string& stream,
                                     const std::vector<size_t>& offsets) {
  std::string path = make_scratch_dir("pyte") + "/stream.bin";
  write_file(path, stream);
  std::string cmd = "PYTHONIOENCODING=utf-8 " + std::string(kPython) + " '" + TIDEPOOL_SOURCE_DIR +
                    "/tests/support/pyte_screens.py' '" + path + "'";
  for (size_t o : offsets) cmd += " " + std::to_string(o);
  std::string text;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  std::vector<PyteScreen> screens;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A block is this marker, a cursor line, 25 text rows and 25 attribute rows. Lines between
    // blocks are skipped.
    if (line != "--- screen ---")
      continue;
    PyteScreen s;
    std::getline(in, s.cursor);
    for (int i = 0; i < 25 && std::getline(in, line); ++i) s.rows.push_back(line);
    for (int i = 0; i < 25 && std::getline(in, line); ++i) s.attrs.push_back(line);
    screens.push_back(s);
  }
  return screens;
}

}  // namespace tptest
