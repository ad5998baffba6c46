// Runs an outside program directly (no shell) with its standard input from
// a file and its standard error captured.
#pragma once

#include <string>
#include <vector>

namespace inn {

struct ChildResult {
  bool started = false;
  int status = -1;      // exit status; 128 + signal when killed
  std::string errText;  // what it wrote on standard error
};

// argv[0] is the program's path. Returns 0 when it ran (see result.status),
// -1 when it could not be started.
int run_child(const std::vector<std::string>& argv, const std::string& inputPath,
              ChildResult& result);

}  // namespace inn
