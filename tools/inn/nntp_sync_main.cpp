// tidepool-nntp-sync: writes the BBS's group table from a news server's
// group list (LIST ACTIVE, LIST MODERATORS where offered), each group's
// directory on the drive the door maps to that server.
#include <cstdio>
#include <string>

#include "inn/bridge_config.h"
#include "inn/server_source.h"

// Runs one table sync from the command line: the arguments are checked first, then the config is
// loaded, and the session is handed to sync_tables_from_server. Status 2 means a wrong argument, 1
// a config or sync that failed, and 0 a finished sync.
int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr,
                 "usage: tidepool-nntp-sync nntp://HOST[:PORT] DRIVE: [CONFIG]\n"
                 "  (nntps:// or ?starttls for TLS; the login from TIDEPOOL_NNTP_AUTH)\n");
    return 2;
  }
  std::string drive = argv[2];
  // The drive becomes the DOS root of the groups' directories, so "N:" passes but "N" and "N:\" do
  // not.
  if (drive.size() != 2 || drive[1] != ':' ||
      !((drive[0] >= 'A' && drive[0] <= 'Z') || (drive[0] >= 'a' && drive[0] <= 'z'))) {
    std::fprintf(stderr, "tidepool-nntp-sync: the drive is a letter and a colon, as N:\n");
    return 2;
  }
  nntp::ServerAddress address;
  std::string err;
  if (nntp::parse_server_address(argv[1], address, err) != 0) {
    std::fprintf(stderr, "tidepool-nntp-sync: %s\n", err.c_str());
    return 2;
  }
  inn::BridgeConfig config;
  std::string path = argc == 4 ? argv[3] : inn::default_config_path();
  if (inn::load_bridge_config(path, config, err) != 0) {
    std::fprintf(stderr, "tidepool-nntp-sync: %s\n", err.c_str());
    return 1;
  }
  nntp::Session session(address, inn::server_settings_from_environment());
  std::vector<std::string> warnings;
  int rc = inn::sync_tables_from_server(config, session, drive, warnings, err);
  // Warnings are printed whether or not the sync worked, and do not change the exit status.
  for (const auto& w : warnings) std::fprintf(stderr, "tidepool-nntp-sync: %s\n", w.c_str());
  if (rc != 0) {
    std::fprintf(stderr, "tidepool-nntp-sync: %s; the old tables are kept\n", err.c_str());
    return 1;
  }
  return 0;
}
