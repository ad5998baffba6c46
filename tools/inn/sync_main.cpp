// tidepool-inn-sync: writes the BBS's group table from INN's active file.
#include <cstdio>
#include <string>

#include "inn/bridge_config.h"
#include "inn/group_sync.h"

// Runs one table sync from the command line, with an optional config path in place of the default.
// It exits with 2 for wrong usage, 1 when the config or the sync fails, and 0 otherwise, even if
// there were warnings.
int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: tidepool-inn-sync [CONFIG]\n");
    return 2;
  }
  std::string path = argc == 2 ? argv[1] : inn::default_config_path();
  inn::BridgeConfig config;
  std::string err;
  if (inn::load_bridge_config(path, config, err) != 0) {
    std::fprintf(stderr, "tidepool-inn-sync: %s\n", err.c_str());
    return 1;
  }
  std::vector<std::string> warnings;
  int rc = inn::sync_group_tables(config, warnings, err);
  // Printed before rc is looked at, so warnings gathered ahead of a failure are shown too.
  for (const auto& w : warnings) std::fprintf(stderr, "tidepool-inn-sync: %s\n", w.c_str());
  if (rc != 0) {
    std::fprintf(stderr, "tidepool-inn-sync: %s; the old tables are kept\n", err.c_str());
    return 1;
  }
  return 0;
}
