// A news server as the source of the group table and the way out for
// articles, beside INN's own files: the server named on the command line or
// by the environment the door gives its intakes, its login from
// TIDEPOOL_NNTP_AUTH and an extra CA from TIDEPOOL_NNTP_CAFILE.
#pragma once

#include <string>
#include <vector>

#include "inn/bridge_config.h"
#include "platform/nntp/nntp_session.h"

namespace inn {

// The session's settings from TIDEPOOL_NNTP_AUTH, TIDEPOOL_NNTP_CAFILE and
// TIDEPOOL_NNTP_TIMEOUT.
nntp::SessionSettings server_settings_from_environment();

// The server to post through: TIDEPOOL_NNTP_POST, else the first drive of
// TIDEPOOL_DRIVES that names a server. 0, or -1 with err.
int post_server_from_environment(nntp::ServerAddress& address, std::string& err);

// The group list as INN's files would hold it: LIST ACTIVE as the active
// file and, where the server offers it, LIST MODERATORS as the moderators
// file (empty otherwise). 0, or -1 with err.
struct ServerLists {
  std::string active;
  std::string moderators;
};
int read_server_lists(nntp::Session& session, ServerLists& lists, std::string& err);

// Writes the group table from the server's lists, each group's DIR on
// `dosDrive` (the server's drive, "N:"); the tables, rules and lock as the
// INN sync has them in `config`. 0, or -1 with err.
int sync_tables_from_server(const BridgeConfig& config, nntp::Session& session,
                            const std::string& dosDrive, std::vector<std::string>& warnings,
                            std::string& err);

}  // namespace inn
