// Reading the group list from a news server into the INN sync.
#include "inn/server_source.h"

#include <cstdlib>

#include "inn/adapter_files.h"
#include "inn/group_sync.h"
#include "platform/nntp/server_address.h"

namespace inn {
namespace {

// Lets the sync that reads INN's files work from a server instead: the lists are fetched over the
// session, written to temporary files and named in a changed config for sync_group_tables. The
// environment readers beside it supply the session's settings and the server to post through.
std::string lines_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer; an unset variable thus looks the same as
  // an empty one.
  return value ? value : "";
}

// A private file removed when it goes.
struct ListFile {
  TempFile file;
  int write(const std::string& text, std::string& err) {
    if (file.write(text) == 0)
      return 0;
    err = "cannot write a temporary file for the server's lists";
    return -1;
  }
};

}  // namespace

nntp::SessionSettings server_settings_from_environment() {
  nntp::SessionSettings settings;
  settings.loginFile = env_or_empty("TIDEPOOL_NNTP_AUTH");
  settings.caFile = env_or_empty("TIDEPOOL_NNTP_CAFILE");
  // atoi gives 0 for text that is no number, so unset, "abc", "0" and negative values all keep the
  // default limits.
  int seconds = std::atoi(env_or_empty("TIDEPOOL_NNTP_TIMEOUT").c_str());
  if (seconds > 0)
    settings.limits.connectSeconds = settings.limits.answerSeconds = seconds;
  return settings;
}

int post_server_from_environment(nntp::ServerAddress& address, std::string& err) {
  std::string named = env_or_empty("TIDEPOOL_NNTP_POST");
  if (named.empty()) {
    std::string drives = env_or_empty("TIDEPOOL_DRIVES");
    std::size_t start = 0;
    while (start <= drives.size()) {
      std::size_t end = drives.find(';', start);
      std::string entry = drives.substr(start, end - start);
      if (entry.size() > 2 && entry[1] == '=' && nntp::names_server(entry.substr(2))) {
        named = entry.substr(2);
        break;
      }
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  }
  if (named.empty()) {
    err = "no server to post through: set TIDEPOOL_NNTP_POST or map a drive to one";
    return -1;
  }
  return nntp::parse_server_address(named, address, err);
}

int read_server_lists(nntp::Session& session, ServerLists& lists, std::string& err) {
  std::vector<std::string> lines;
  if (session.list("ACTIVE", lines) != 0) {
    err = "LIST ACTIVE: " + session.error();
    return -1;
  }
  lists.active = lines_text(lines);
  // Unlike ACTIVE, a positive result is no failure here: it leaves the moderators list empty, and
  // only a negative one stops the sync.
  int rc = session.list("MODERATORS", lines);
  if (rc < 0) {
    err = "LIST MODERATORS: " + session.error();
    return -1;
  }
  lists.moderators = rc == 0 ? lines_text(lines) : "";
  return 0;
}

int sync_tables_from_server(const BridgeConfig& config, nntp::Session& session,
                            const std::string& dosDrive, std::vector<std::string>& warnings,
                            std::string& err) {
  ServerLists lists;
  if (read_server_lists(session, lists, err) != 0)
    return -1;
  // Both files must outlive the sync_group_tables call, which gets only their paths; they are
  // removed on return.
  ListFile active;
  ListFile moderators;
  if (active.write(lists.active, err) != 0 || moderators.write(lists.moderators, err) != 0)
    return -1;
  // Works on a copy, so the caller's config keeps its own paths.
  BridgeConfig fromServer = config;
  fromServer.active = active.file.path();
  fromServer.moderators = moderators.file.path();
  // No spool on this host: each directory is the group's name as it is.
  fromServer.spool = active.file.path() + ".no-spool";
  fromServer.dosSpool = dosDrive;
  return sync_group_tables(fromServer, warnings, err);
}

}  // namespace inn
