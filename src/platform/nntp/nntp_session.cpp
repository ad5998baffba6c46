// The reader's commands on a news server and what keeps the session going.
#include "platform/nntp/nntp_session.h"

#include <charconv>
#include <cstdio>

#include "platform/nntp/netrc_login.h"

namespace nntp {
namespace {

constexpr std::size_t kShownAnswer = 60;

int code_of(const std::string& line) {
  if (line.size() < 3)
    return 0;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    char c = line[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9')
      return 0;
    code = code * 10 + (c - '0');
  }
  return code;
}

bool no_block(int) {
  return false;
}

// A number at the start of a text; false when there is none.
bool leading_number(std::string_view text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end != text.data();
}

// "211 count low high group".
bool parse_group_reply(const std::string& line, GroupRange& range) {
  std::string_view rest(line);
  long values[3];
  rest.remove_prefix(3);
  for (long& value : values) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!leading_number(rest, value))
      return false;
    rest.remove_prefix(rest.find_first_not_of("0123456789") == std::string_view::npos
                           ? rest.size()
                           : rest.find_first_not_of("0123456789"));
  }
  range = GroupRange{values[0], values[1], values[2]};
  return true;
}

// Text that goes on the wire must not end a command early.
bool one_line(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos;
}

// The article as the wire carries it: CR LF line ends, a dot doubled at
// the start of a line, ended by a line of one dot.
std::string wire_form(std::string_view text) {
  std::string wire;
  wire.reserve(text.size() + text.size() / 16 + 8);
  bool lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (lineStart && c == '.')
      wire += '.';
    lineStart = false;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    if (c == '\n') {
      wire += "\r\n";
      lineStart = true;
      continue;
    }
    wire += c;
  }
  if (!lineStart)
    wire += "\r\n";
  wire += ".\r\n";
  return wire;
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t max) {
  std::string out;
  for (char c : text) {
    if (out.size() >= max)
      break;
    auto u = static_cast<unsigned char>(c);
    out += u < 32 || u == 127 ? '?' : c;
  }
  return out;
}

Session::Session(ServerAddress address, SessionSettings settings)
    : address_(std::move(address)), settings_(std::move(settings)) {}

Session::~Session() {
  quit();
}

void Session::quit() {
  if (link_.is_open()) {
    std::string ignored;
    link_.write_all("QUIT\r\n", ignored);
  }
  link_.close();
}

int Session::fail(const std::string& what) {
  error_ = address_.shown() + ": " + shown_text(what, kShownAnswer);
  return -1;
}

int Session::fail_reply(const Reply& reply) {
  return fail(reply.line.empty() ? "no answer" : reply.line);
}

int Session::ensure_open() {
  if (link_.is_open())
    return 0;
  if (open_connection() == 0)
    return 0;
  link_.close();
  return -1;
}

int Session::open_connection() {
  authenticated_ = false;
  std::string err;
  if (link_.connect(address_, settings_.limits, err) != 0)
    return fail(err);
  if (address_.security == Security::kTls && link_.start_tls(address_, settings_.caFile, err) != 0)
    return fail(err);
  Reply reply;
  if (link_.read_line(reply.line, err) != 0)
    return fail(err);
  reply.code = code_of(reply.line);
  if (reply.code != 200 && reply.code != 201)
    return fail_reply(reply);
  if (send_command("MODE READER", reply) != 0)
    return fail(reply.line);
  bool loginAsked = reply.code == 480;
  if (address_.security == Security::kStartTls) {
    if (send_command("STARTTLS", reply) != 0)
      return fail(reply.line);
    if (reply.code != 382)
      return fail_reply(reply);
    if (link_.start_tls(address_, settings_.caFile, err) != 0)
      return fail(err);
  }
  Login login;
  bool configured = !settings_.loginFile.empty() &&
                    find_netrc_login(settings_.loginFile, address_.host, login) == 1;
  if ((configured || loginAsked) && authenticate() != 0)
    return -1;
  if (loginAsked && send_command("MODE READER", reply) != 0)
    return fail(reply.line);
  return reselect();
}

int Session::authenticate() {
  Login login;
  int found =
      settings_.loginFile.empty() ? 0 : find_netrc_login(settings_.loginFile, address_.host, login);
  if (found < 0)
    return fail("login wanted, the login file cannot be read");
  if (found == 0)
    return fail("login wanted, none configured");
  if (!one_line(login.user) || !one_line(login.password) || login.user.empty())
    return fail("the login file's entry is not usable");
  Reply reply;
  if (send_command("AUTHINFO USER " + login.user, reply) != 0)
    return fail(reply.line);
  if (reply.code == 381) {
    if (send_command("AUTHINFO PASS " + login.password, reply) != 0)
      return fail(reply.line);
  }
  if (reply.code != 281)
    return fail_reply(reply);
  authenticated_ = true;
  return 0;
}

int Session::reselect() {
  if (group_.empty())
    return 0;
  Reply reply;
  if (send_command("GROUP " + group_, reply) != 0)
    return fail(reply.line);
  if (reply.code != 211) {
    group_.clear();
    return fail_reply(reply);
  }
  return 0;
}

int Session::send_command(const std::string& command, Reply& reply) {
  std::string err;
  ++commandsSent_;
  if (link_.write_all(command + "\r\n", err) != 0 || link_.read_line(reply.line, err) != 0) {
    reply.code = 0;
    reply.line = err;
    return -1;
  }
  reply.code = code_of(reply.line);
  return 0;
}

int Session::read_block(std::vector<std::string>& block, std::string& err) {
  std::string line;
  for (;;) {
    if (link_.read_line(line, err) != 0)
      return -1;
    if (line.size() == 1 && line[0] == '.')
      return 0;
    if (!line.empty() && line[0] == '.')
      line.erase(0, 1);
    block.push_back(line);
  }
}

int Session::run(const std::string& command, Reply& reply, std::vector<std::string>* block,
                 bool (*carries)(int code)) {
  bool reconnected = false;
  bool loginTried = authenticated_;
  for (;;) {
    if (ensure_open() != 0)
      return -1;
    if (block)
      block->clear();
    std::string why;
    if (send_command(command, reply) != 0 || reply.code == 400) {
      why = reply.line;
    } else if (reply.code == 480 && !loginTried) {
      loginTried = true;
      if (authenticate() != 0) {
        link_.close();
        return -1;
      }
      continue;
    } else if (!block || !carries(reply.code) || read_block(*block, why) == 0) {
      return 0;
    }
    // A time limit run out is no drop: asking again would wait as long.
    bool timedOut = link_.timed_out();
    link_.close();
    if (reconnected || timedOut)
      return fail(why);
    reconnected = true;
  }
}

int Session::select_group(const std::string& group, GroupRange& range) {
  if (!one_line(group))
    return kMissing;
  Reply reply;
  if (run("GROUP " + group, reply, nullptr, no_block) != 0)
    return -1;
  if (reply.code == 411)
    return kMissing;
  if (reply.code != 211 || !parse_group_reply(reply.line, range))
    return fail_reply(reply);
  group_ = group;
  return 0;
}

int Session::list_group(const std::string& group, std::vector<int32_t>& numbers) {
  numbers.clear();
  if (!one_line(group))
    return kMissing;
  Reply reply;
  std::vector<std::string> block;
  if (run("LISTGROUP " + group, reply, &block, [](int code) { return code == 211; }) != 0)
    return -1;
  if (reply.code == 411)
    return kMissing;
  if (reply.code != 211)
    return fail_reply(reply);
  group_ = group;
  numbers.reserve(block.size());
  for (const std::string& line : block) {
    long n = 0;
    if (leading_number(line, n) && n > 0 && n <= INT32_MAX)
      numbers.push_back(static_cast<int32_t>(n));
  }
  return 0;
}

int Session::overview(const std::string& group, int32_t low, int32_t high,
                      std::vector<OverviewEntry>& entries) {
  entries.clear();
  if (group_ != group) {
    GroupRange range;
    int rc = select_group(group, range);
    if (rc != 0)
      return rc;
  }
  std::string range = std::to_string(low) + "-" + std::to_string(high);
  Reply reply;
  std::vector<std::string> block;
  auto carries = [](int code) { return code == 224; };
  if (run((overAvailable_ ? "OVER " : "XOVER ") + range, reply, &block, carries) != 0)
    return -1;
  if (overAvailable_ && (reply.code == 500 || reply.code == 501)) {
    overAvailable_ = false;
    if (run("XOVER " + range, reply, &block, carries) != 0)
      return -1;
  }
  if (reply.code == 423 || reply.code == 420)
    return 0;
  if (reply.code != 224)
    return fail_reply(reply);
  entries.reserve(block.size());
  OverviewEntry entry;
  for (const std::string& line : block) {
    if (parse_overview_line(line, entry) == 0)
      entries.push_back(std::move(entry));
  }
  return 0;
}

int Session::article(const std::string& group, int32_t number, std::string& text) {
  text.clear();
  if (group_ != group) {
    GroupRange range;
    int rc = select_group(group, range);
    if (rc != 0)
      return rc;
  }
  Reply reply;
  std::vector<std::string> block;
  if (run("ARTICLE " + std::to_string(number), reply, &block,
          [](int code) { return code == 220; }) != 0)
    return -1;
  if (reply.code == 423 || reply.code == 430)
    return kMissing;
  if (reply.code != 220)
    return fail_reply(reply);
  for (const std::string& line : block) {
    text += line;
    text += '\n';
  }
  return 0;
}

int Session::post(std::string_view text, std::string& answer) {
  Reply reply;
  if (run("POST", reply, nullptr, no_block) != 0) {
    answer = error_;
    return -1;
  }
  answer = shown_text(reply.line, kShownAnswer);
  if (reply.code != 340)
    return fail_reply(reply);
  std::string wire = wire_form(text);
  std::string err;
  if (link_.write_all(wire, err) != 0 || link_.read_line(reply.line, err) != 0) {
    link_.close();
    answer = err;
    return fail(err);
  }
  reply.code = code_of(reply.line);
  answer = shown_text(reply.line, kShownAnswer);
  if (reply.code != 240)
    return fail_reply(reply);
  return 0;
}

int Session::list(const std::string& keyword, std::vector<std::string>& lines) {
  lines.clear();
  Reply reply;
  if (run("LIST " + keyword, reply, &lines, [](int code) { return code == 215; }) != 0)
    return -1;
  if (reply.code == 503 || reply.code == 501)
    return kMissing;
  if (reply.code != 215)
    return fail_reply(reply);
  return 0;
}

}  // namespace nntp
