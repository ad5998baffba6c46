// The sessions behind the server drives, their cache directory and the
// overview kept for the current page.
#include "platform/dos/server_drive.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "platform/dos/ascii_case.h"
#include "platform/dos/drives.h"
#include "platform/dos/environment.h"
#include "platform/dos/hangup.h"
#include "platform/dos/process.h"
#include "platform/dos/scratch_dir.h"
#include "platform/nntp/nntp_session.h"
#include "platform/nntp/server_address.h"

namespace dos {
namespace {

// Numbers asked for at once when an article's start is wanted without a
// hint: about a page.
constexpr int kFallbackAhead = 100;
constexpr long kMaxArticle = 64L << 20;

struct Server {
  std::unique_ptr<nntp::Session> session;
  // After a failure the server is left alone until the caller enters a
  // directory or lists one again: one box, not one for each file.
  bool failed = false;
  // The overview of the group last asked for, and the range it covers.
  std::string overviewGroup;
  int32_t coveredLow = 1;
  int32_t coveredHigh = 0;
  std::unordered_map<int32_t, nntp::OverviewEntry> overview;
  // The last listing of overviewGroup, for the read-ahead without a hint.
  std::vector<int32_t> listed;
};

struct State {
  std::vector<Server> servers;
  std::string cacheParent;
  void (*notice)(const std::string&) = nullptr;
  ScratchDir cache;       // in the caller's directory
  std::string cacheHost;  // its host path, or the host's temporary one
  bool hostTemp = false;
};

State& state() {
  static State s;
  return s;
}

void remove_host_temp(int) {
  State& s = state();
  if (s.hostTemp && !s.cacheHost.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(s.cacheHost, ec);
  }
}

// A hang-up ends a wait for the server: the call is over.
bool call_ended() {
  return proc::hangup_signal() != 0;
}

nntp::SessionSettings settings_from_environment() {
  nntp::SessionSettings settings;
  settings.limits.interrupted = call_ended;
  get_env("TIDEPOOL_NNTP_AUTH", settings.loginFile);
  get_env("TIDEPOOL_NNTP_CAFILE", settings.caFile);
  std::string limit;
  if (get_env("TIDEPOOL_NNTP_TIMEOUT", limit)) {
    int seconds = std::atoi(limit.c_str());
    if (seconds > 0)
      settings.limits.connectSeconds = settings.limits.answerSeconds = seconds;
  }
  return settings;
}

void show_failure(Server& server) {
  server.failed = true;
  std::string text = server.session->error();
  State& s = state();
  if (s.notice)
    s.notice(text);
  else
    std::fprintf(stderr, "news server %s\n", text.c_str());
}

// -1 after showing the failure, for a result of the session.
int checked(Server& server, int rc) {
  if (rc < 0)
    show_failure(server);
  return rc;
}

Server* usable(int server) {
  State& s = state();
  if (server < 0 || server >= static_cast<int>(s.servers.size()))
    return nullptr;
  Server& found = s.servers[static_cast<std::size_t>(server)];
  return found.failed ? nullptr : &found;
}

bool lower_case_differs(const std::string& name, std::string& lower) {
  lower = name;
  for (char& c : lower) c = lower_ascii(c);
  return lower != name;
}

void forget_overview(Server& server, const std::string& group) {
  if (server.overviewGroup == group)
    return;
  server.overviewGroup = group;
  server.overview.clear();
  server.listed.clear();
  server.coveredLow = 1;
  server.coveredHigh = 0;
}

int fetch_overview(Server& server, const std::string& group, int32_t low, int32_t high) {
  forget_overview(server, group);
  std::vector<nntp::OverviewEntry> entries;
  int rc = server.session->overview(group, low, high, entries);
  if (rc < 0)
    return checked(server, rc);
  server.overview.clear();
  for (auto& entry : entries) {
    int32_t number = entry.number;
    server.overview[number] = std::move(entry);
  }
  server.coveredLow = low;
  server.coveredHigh = high;
  return 0;
}

// Writes the article beside its place and renames it there: a reader of
// the cache never sees half an article.
int write_article(const std::string& hostPath, const std::string& text) {
  std::string temp = hostPath + ".part";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return -1;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = ::close(fd) == 0 && done == text.size();
  if (!ok || ::rename(temp.c_str(), hostPath.c_str()) != 0) {
    ::unlink(temp.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

void set_server_cache_parent(const std::string& dosParent) {
  state().cacheParent = dosParent;
}

void set_server_notice(void (*show)(const std::string& text)) {
  state().notice = show;
}

namespace server {

bool any() {
  return !state().servers.empty();
}

int add(const std::string& text, std::string& err) {
  nntp::ServerAddress address;
  if (nntp::parse_server_address(text, address, err) != 0)
    return -1;
  State& s = state();
  for (std::size_t i = 0; i < s.servers.size(); ++i) {
    const nntp::ServerAddress& known = s.servers[i].session->address();
    if (known.host == address.host && known.port == address.port &&
        known.security == address.security)
      return static_cast<int>(i);
  }
  Server fresh;
  fresh.session = std::make_unique<nntp::Session>(address, settings_from_environment());
  s.servers.push_back(std::move(fresh));
  return static_cast<int>(s.servers.size() - 1);
}

std::string cache_root(int server, char letter) {
  State& s = state();
  if (s.cacheHost.empty()) {
    if (!s.cacheParent.empty()) {
      if (s.cache.create(s.cacheParent, "NNTP") == 0)
        s.cacheHost = resolve(s.cache.path());
    } else {
      std::string pattern = "/tmp/tidepool-nntp-XXXXXX";
      if (const char* tmp = std::getenv("TMPDIR"); tmp && tmp[0] == '/')
        pattern = std::string(tmp) + "/tidepool-nntp-XXXXXX";
      if (::mkdtemp(pattern.data())) {
        s.cacheHost = pattern;
        s.hostTemp = true;
        proc::add_exit_hook(remove_host_temp);
      }
    }
    if (s.cacheHost.empty())
      return "";
  }
  std::string root = s.cacheHost + "/" + letter + std::to_string(server);
  if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
    return "";
  return root;
}

int enter_group(int server, const std::string& group, std::string& spelling) {
  State& s = state();
  if (server < 0 || server >= static_cast<int>(s.servers.size()))
    return -1;
  Server& found = s.servers[static_cast<std::size_t>(server)];
  // Entering a directory is the caller asking again.
  found.failed = false;
  nntp::GroupRange range;
  int rc = found.session->select_group(group, range);
  std::string lower;
  if (rc == nntp::kMissing && lower_case_differs(group, lower)) {
    rc = found.session->select_group(lower, range);
    if (rc == 0) {
      spelling = lower;
      return 0;
    }
  }
  if (rc == 0) {
    spelling = group;
    return 0;
  }
  if (rc == nntp::kMissing)
    return -1;
  show_failure(found);
  return -1;
}

int list_numbers(int server, const std::string& group, std::vector<int32_t>& numbers) {
  numbers.clear();
  State& s = state();
  if (server < 0 || server >= static_cast<int>(s.servers.size()))
    return -1;
  Server& found = s.servers[static_cast<std::size_t>(server)];
  found.failed = false;
  int rc = found.session->list_group(group, numbers);
  if (rc != 0)
    return rc < 0 ? checked(found, rc) : -1;
  std::sort(numbers.begin(), numbers.end());
  forget_overview(found, group);
  found.listed = numbers;
  return 0;
}

int fetch(int server, const std::string& group, int32_t number, const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) == 0)
    return 0;
  Server* found = usable(server);
  if (!found)
    return -1;
  std::string text;
  int rc = found->session->article(group, number, text);
  if (rc != 0)
    return rc < 0 ? checked(*found, rc) : -1;
  if (static_cast<long>(text.size()) > kMaxArticle)
    text.resize(static_cast<std::size_t>(kMaxArticle));
  // A group never entered has no directory in the cache yet.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ec);
  return write_article(hostPath, text);
}

void expect(int server, const std::string& group, int32_t low, int32_t high) {
  Server* found = usable(server);
  if (!found || low > high)
    return;
  if (found->overviewGroup == group && low >= found->coveredLow && high <= found->coveredHigh)
    return;
  fetch_overview(*found, group, low, high);
}

int overview_start(int server, const std::string& group, int32_t number, std::string& bytes,
                   long& length) {
  Server* found = usable(server);
  if (!found)
    return -1;
  bool covered =
      found->overviewGroup == group && number >= found->coveredLow && number <= found->coveredHigh;
  if (!covered) {
    // No hint for this one: the numbers listed from it on, about a page.
    int32_t high = number;
    if (found->overviewGroup == group) {
      auto at = std::lower_bound(found->listed.begin(), found->listed.end(), number);
      auto last = found->listed.end() - at > kFallbackAhead ? at + kFallbackAhead - 1
                                                            : found->listed.end() - 1;
      if (at != found->listed.end())
        high = std::max(number, *last);
    }
    if (fetch_overview(*found, group, number, high) != 0)
      return -1;
  }
  auto hit = found->overview.find(number);
  if (hit == found->overview.end())
    return -1;
  const nntp::OverviewEntry& entry = hit->second;
  // From before Subject, as news articles have them.
  bytes = "From: " + entry.from + "\nSubject: " + entry.subject + "\n\n";
  length = entry.plain_length();
  return 0;
}

}  // namespace server
}  // namespace dos
