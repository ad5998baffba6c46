// NNTP over a TCP socket: CR LF lines, dot-stuffed blocks, timeouts.
#include "inn/nntp_peer.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace inn {
namespace {

// Holds one TCP connection on which each request is followed by reading its status line. Sending
// goes through send_all, and replies come back through read_line, which keeps whatever recv
// brought beyond the current line in buffered_ for the next call. Replies must thus be read to
// their end before another command, or its status line would be mistaken for an older one. This
// limit bounds that buffer while no line end has arrived.
constexpr size_t kLongestLine = 64 * 1024;

using AddrList = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;

// Connects within the time limit; the socket then blocks with SO_RCVTIMEO
// and SO_SNDTIMEO set to it.
int connect_one(const addrinfo* a, int seconds) {
  // Non-blocking at first, so that connect returns at once and poll can bound the wait.
  int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
  if (fd < 0)
    return -1;
  int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int soErr = 0;
    socklen_t len = sizeof soErr;
    // A ready socket only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    // When poll runs out of time soErr stays 0, and ETIMEDOUT is set below.
    rc = poll(&p, 1, seconds * 1000) == 1 &&
                 getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) == 0 && soErr == 0
             ? 0
             : -1;
    if (soErr != 0)
      errno = soErr;
    else if (rc != 0)
      errno = ETIMEDOUT;
  }
  timeval tv{seconds, 0};
  if (rc != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) {
    // close may change errno, which the caller turns into its message.
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace

int reply_code(const std::string& reply) {
  if (reply.size() < 3)
    return 0;
  for (int i = 0; i < 3; ++i) {
    if (reply[static_cast<size_t>(i)] < '0' || reply[static_cast<size_t>(i)] > '9')
      return 0;
  }
  // "240" and "240 ok" give 240, while "2400" and "240-ok" give 0.
  if (reply.size() > 3 && reply[3] != ' ')
    return 0;
  return std::stoi(reply.substr(0, 3));
}

NntpPeer::~NntpPeer() {
  if (fd_ >= 0)
    close(fd_);
}

int NntpPeer::connect(const std::string& host, const std::string& port, int seconds,
                      std::string& reply, std::string& err) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    err = "cannot find " + host + ": " + gai_strerror(rc);
    return -1;
  }
  AddrList list(found, freeaddrinfo);
  // The time limit holds for each address, so three silent ones at 10 seconds can take 30. The
  // message below reports the error of the last one tried.
  for (const addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next)
    fd_ = connect_one(a, seconds);
  if (fd_ < 0) {
    err = "cannot connect to " + host + " port " + port + ": " + std::strerror(errno);
    return -1;
  }
  return read_line(reply, err);
}

bool NntpPeer::send_all(const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that would
    // end the process. A partial send is continued from done.
    ssize_t n = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int NntpPeer::read_line(std::string& line, std::string& err) {
  while (true) {
    size_t end = buffered_.find("\r\n");
    if (end != std::string::npos) {
      line = buffered_.substr(0, end);
      buffered_.erase(0, end + 2);
      return 0;
    }
    if (buffered_.size() > kLongestLine) {
      err = "the server sent a line too long";
      return -1;
    }
    char buf[4096];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      err = n == 0 ? "the server closed the connection"
                   : std::string("no answer from the server: ") + std::strerror(errno);
      return -1;
    }
    buffered_.append(buf, static_cast<size_t>(n));
  }
}

int NntpPeer::command(const std::string& line, std::string& reply, std::string& err) {
  if (!send_all(line + "\r\n")) {
    err = std::string("cannot send to the server: ") + std::strerror(errno);
    return -1;
  }
  return read_line(reply, err);
}

int NntpPeer::send_block(const std::string& text, std::string& reply, std::string& err) {
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 8);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without LF is sent as a full line too: "a\n.b" goes out as "a", "..b" and the
    // closing ".", each with CR LF.
    size_t stop = end == std::string::npos ? text.size() : end;
    if (text[start] == '.')
      out += '.';
    out.append(text, start, stop - start);
    out += "\r\n";
    start = stop + 1;
  }
  out += ".\r\n";
  if (!send_all(out)) {
    err = std::string("cannot send to the server: ") + std::strerror(errno);
    return -1;
  }
  return read_line(reply, err);
}

int NntpPeer::read_block(std::vector<std::string>& lines, std::string& err) {
  lines.clear();
  std::string line;
  while (read_line(line, err) == 0) {
    // The end is tested before the stuffing is undone, so a received ".." becomes a text line "."
    // and does not end the block.
    if (line == ".")
      return 0;
    lines.push_back(!line.empty() && line[0] == '.' ? line.substr(1) : line);
  }
  return -1;
}

}  // namespace inn
