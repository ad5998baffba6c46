// A reader's session with one news server: connected at first use, MODE
// READER, STARTTLS and AUTHINFO USER/PASS as configured or asked for (480),
// and after a dropped connection one reconnect with the group selected
// again. Every operation answers 0 (done), kMissing (the server has no such
// group or article) or -1 (failed: error() names the server and what it
// said).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nntp/nntp_link.h"
#include "platform/nntp/overview_entry.h"
#include "platform/nntp/server_address.h"

namespace nntp {

constexpr int kMissing = 1;

struct GroupRange {
  long count = 0;
  long low = 0;
  long high = 0;
};

struct SessionSettings {
  std::string loginFile;  // netrc form; empty: no login configured
  std::string caFile;     // extra certificates to trust; empty: the system's only
  Limits limits;
};

class Session {
 public:
  Session(ServerAddress address, SessionSettings settings);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const ServerAddress& address() const { return address_; }

  int select_group(const std::string& group, GroupRange& range);
  // The article numbers the server has in `group`, ascending as it lists
  // them.
  int list_group(const std::string& group, std::vector<int32_t>& numbers);
  // The overview of the articles low..high of `group`.
  int overview(const std::string& group, int32_t low, int32_t high,
               std::vector<OverviewEntry>& entries);
  // The whole article, its lines ended by LF, dot-stuffing taken off.
  int article(const std::string& group, int32_t number, std::string& text);
  // Offers an article (LF or CR LF line ends); 0 when the server answered
  // 240. `answer` holds the server's last answer line either way.
  int post(std::string_view text, std::string& answer);
  // A LIST variant's lines ("ACTIVE", "NEWSGROUPS", "MODERATORS").
  int list(const std::string& keyword, std::vector<std::string>& lines);

  // The server and its answer (or what went wrong), without control
  // characters; never a password.
  const std::string& error() const { return error_; }
  // Commands sent since the session began: the connection's own ones too.
  long commands_sent() const { return commandsSent_; }
  void quit();

 private:
  struct Reply {
    int code = 0;
    std::string line;
  };
  int ensure_open();
  int open_connection();
  int authenticate();
  int send_command(const std::string& command, Reply& reply);
  // The command with its retries: the login on 480 and one reconnect after
  // a drop. With `block`, the data block is read for the codes `carries`
  // names.
  int run(const std::string& command, Reply& reply, std::vector<std::string>* block,
          bool (*carries)(int code));
  int read_block(std::vector<std::string>& block, std::string& err);
  int reselect();
  int fail(const std::string& what);
  int fail_reply(const Reply& reply);

  ServerAddress address_;
  SessionSettings settings_;
  Link link_;
  std::string group_;  // the group selected on the server, to select again
  bool authenticated_ = false;
  bool overAvailable_ = true;
  std::string error_;
  long commandsSent_ = 0;
};

// The text as it may be shown: control characters as "?", cut at `max`.
std::string shown_text(std::string_view text, std::size_t max);

}  // namespace nntp
