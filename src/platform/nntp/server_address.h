// Where a news server is: host, port and how the link is secured, as a drive
// mapping names it ("nntp://host[:port]", "nntps://host[:port]",
// "nntp://host[:port]?starttls").
#pragma once

#include <string>
#include <string_view>

namespace nntp {

enum class Security { kPlain, kTls, kStartTls };

struct ServerAddress {
  std::string host;  // without brackets for an IPv6 address
  int port = 119;
  Security security = Security::kPlain;

  // "host:port", the way messages name the server.
  std::string shown() const;
};

// True when the text names a server rather than a directory.
bool names_server(std::string_view text);

// 0, or -1 with a one-line explanation in `err`. A user or password in the
// text is refused: credentials belong in the login file alone.
int parse_server_address(std::string_view text, ServerAddress& out, std::string& err);

}  // namespace nntp
