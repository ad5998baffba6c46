// Parsing the server form of a drive mapping.
#include "platform/nntp/server_address.h"

#include <charconv>

namespace nntp {
namespace {

// Both prefixes must stay in lower case: the comparison below folds the text's letters but not
// these.
constexpr std::string_view kPlainScheme = "nntp://";
constexpr std::string_view kTlsScheme = "nntps://";

bool starts_with_nocase(std::string_view text, std::string_view start) {
  if (text.size() < start.size())
    return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != start[i])
      return false;
  }
  return true;
}

bool host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool v6_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

// The text as a message may repeat it: what stands before an "@" may be a
// password.
std::string shown_setting(std::string_view text) {
  std::size_t at = text.rfind('@');
  if (at == std::string_view::npos)
    return std::string(text);
  std::size_t scheme = text.find("://");
  std::size_t keep = scheme == std::string_view::npos ? 0 : scheme + 3;
  return std::string(text.substr(0, keep)) + "...@" + std::string(text.substr(at + 1));
}

// Gives back -1 so that each refusal in the parser is a single return statement.
int fail(std::string& err, std::string_view text, const char* why) {
  err = "TIDEPOOL_DRIVES: \"" + shown_setting(text) + "\": " + why;
  return -1;
}

}  // namespace

std::string ServerAddress::shown() const {
  // A colon can only come from a bracketed address, as host_char refuses it in a name. The
  // brackets go back on so that the port stands apart: "[::1]:119".
  bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool names_server(std::string_view text) {
  return starts_with_nocase(text, kPlainScheme) || starts_with_nocase(text, kTlsScheme);
}

int parse_server_address(std::string_view text, ServerAddress& out, std::string& err) {
  // Nothing from an earlier parse survives, and port 119 without TLS holds unless changed below.
  // After a refusal `out` may be partly filled.
  out = ServerAddress{};
  std::string_view rest;
  if (starts_with_nocase(text, kTlsScheme)) {
    out.security = Security::kTls;
    out.port = 563;
    rest = text.substr(kTlsScheme.size());
  } else if (starts_with_nocase(text, kPlainScheme)) {
    rest = text.substr(kPlainScheme.size());
  } else {
    return fail(err, text, "not an nntp:// or nntps:// address");
  }
  std::size_t query = rest.find('?');
  if (query != std::string_view::npos) {
    std::string_view option = rest.substr(query + 1);
    rest = rest.substr(0, query);
    // Prefix and length together make a whole-word match in any case: "STARTTLS" passes, a bare
    // "?" or "starttls=1" does not.
    if (!starts_with_nocase(option, "starttls") || option.size() != 8)
      return fail(err, text, "the one option is ?starttls");
    if (out.security == Security::kTls)
      return fail(err, text, "nntps:// is TLS already; ?starttls goes with nntp://");
    out.security = Security::kStartTls;
  }
  // One slash is dropped; a second stays in the text and is refused further down.
  if (!rest.empty() && rest.back() == '/')
    rest.remove_suffix(1);
  if (rest.find('@') != std::string_view::npos)
    return fail(err, text, "no login in the address; it belongs in TIDEPOOL_NNTP_AUTH");
  std::string_view portText;
  if (!rest.empty() && rest[0] == '[') {
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos)
      return fail(err, text, "unclosed [ in the host");
    // For "[::1]:563" `close` is 4, so three characters are taken and ":563" is left.
    out.host = std::string(rest.substr(1, close - 1));
    for (char c : out.host) {
      if (!v6_char(c))
        return fail(err, text, "bad character in the IPv6 address");
    }
    rest = rest.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':')
        return fail(err, text, "only a port may follow the host");
      portText = rest.substr(1);
    }
  } else {
    // The first colon ends the name, so an IPv6 address without brackets fails: "fe80::1" leaves
    // ":1" as its port.
    std::size_t colon = rest.find(':');
    out.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos)
      portText = rest.substr(colon + 1);
    for (char c : out.host) {
      if (!host_char(c))
        return fail(err, text, "bad character in the host name");
    }
  }
  if (out.host.empty())
    return fail(err, text, "no host");
  // The second test catches "news:", whose empty port would otherwise pass as the default.
  if (!portText.empty() || (rest.size() > 0 && rest.back() == ':')) {
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The `end` test refuses trailing characters, as in "119x"; a number too big for an int is
    // caught through `ec`.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
      return fail(err, text, "the port must be a number from 1 to 65535");
    out.port = port;
  }
  return 0;
}

}  // namespace nntp
