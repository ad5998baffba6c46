// The connection: sockets with time limits and OpenSSL for TLS.
#include "platform/nntp/nntp_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace nntp {
namespace {

constexpr std::size_t kReadChunk = 65536;
// A line longer than this is no answer of a news server.
constexpr std::size_t kMaxLine = 1 << 20;

std::string openssl_error() {
  unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0)
    return "TLS handshake failed";
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  return buf;
}

// A write to a connection the server has closed must fail, not end the
// process: SIGPIPE is ignored while the link writes.
class QuietPipe {
 public:
  QuietPipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGPIPE, &ign, &old_);
  }
  ~QuietPipe() { ::sigaction(SIGPIPE, &old_, nullptr); }
  QuietPipe(const QuietPipe&) = delete;
  QuietPipe& operator=(const QuietPipe&) = delete;

 private:
  struct sigaction old_ {};
};

void set_time_limits(int fd, int seconds) {
  timeval tv{};
  tv.tv_sec = seconds;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool stop_waiting(const Limits& limits) {
  return limits.interrupted && limits.interrupted();
}

// Connects `fd` within the limit: 0, or -1 with errno set.
int connect_within(int fd, const sockaddr* addr, socklen_t len, const Limits& limits) {
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, addr, len);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, limits.connectSeconds * 1000);
    } while (ready < 0 && errno == EINTR && !stop_waiting(limits));
    if (ready == 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    int soError = 0;
    socklen_t size = sizeof soError;
    if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) != 0)
      return -1;
    if (soError != 0) {
      errno = soError;
      return -1;
    }
    rc = 0;
  }
  ::fcntl(fd, F_SETFL, flags);
  return rc;
}

}  // namespace

struct Link::Tls {
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;
  ~Tls() {
    if (ssl) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
    if (ctx)
      SSL_CTX_free(ctx);
  }
};

Link::Link() = default;

Link::~Link() {
  close();
}

void Link::close() {
  tls_.reset();
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  in_.clear();
  at_ = 0;
}

int Link::connect(const ServerAddress& address, const Limits& limits, std::string& err) {
  close();
  limits_ = limits;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  std::string port = std::to_string(address.port);
  int rc = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    err = std::string("cannot find the host: ") + ::gai_strerror(rc);
    return -1;
  }
  err = "cannot connect";
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0)
      continue;
    if (connect_within(fd, a->ai_addr, a->ai_addrlen, limits) == 0) {
      fd_ = fd;
      break;
    }
    err = std::string("cannot connect: ") + std::strerror(errno);
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (fd_ < 0)
    return -1;
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  set_time_limits(fd_, limits.answerSeconds);
  return 0;
}

int Link::start_tls(const ServerAddress& address, const std::string& caFile, std::string& err) {
  auto tls = std::make_unique<Tls>();
  tls->ctx = SSL_CTX_new(TLS_client_method());
  if (!tls->ctx) {
    err = openssl_error();
    return -1;
  }
  SSL_CTX_set_min_proto_version(tls->ctx, TLS1_2_VERSION);
  SSL_CTX_set_verify(tls->ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(tls->ctx);
  if (!caFile.empty() && SSL_CTX_load_verify_locations(tls->ctx, caFile.c_str(), nullptr) != 1) {
    err = "cannot read the CA file " + caFile;
    ERR_clear_error();
    return -1;
  }
  tls->ssl = SSL_new(tls->ctx);
  if (!tls->ssl) {
    err = openssl_error();
    return -1;
  }
  X509_VERIFY_PARAM* param = SSL_get0_param(tls->ssl);
  // An address is checked as one; a name as a name, and told to the server.
  if (X509_VERIFY_PARAM_set1_ip_asc(param, address.host.c_str()) != 1) {
    ERR_clear_error();
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    X509_VERIFY_PARAM_set1_host(param, address.host.c_str(), 0);
    SSL_set_tlsext_host_name(tls->ssl, address.host.c_str());
  }
  SSL_set_fd(tls->ssl, fd_);
  QuietPipe quiet;
  if (SSL_connect(tls->ssl) != 1) {
    long verify = SSL_get_verify_result(tls->ssl);
    err = verify != X509_V_OK
              ? std::string("certificate not accepted: ") + X509_verify_cert_error_string(verify)
              : openssl_error();
    ERR_clear_error();
    // The session is unusable: nothing more is said on it.
    SSL_free(tls->ssl);
    tls->ssl = nullptr;
    return -1;
  }
  tls_ = std::move(tls);
  return 0;
}

int Link::write_all(std::string_view bytes, std::string& err) {
  if (fd_ < 0) {
    err = "not connected";
    return -1;
  }
  QuietPipe quiet;
  while (!bytes.empty()) {
    long n;
    if (tls_) {
      n = SSL_write(tls_->ssl, bytes.data(), static_cast<int>(bytes.size()));
      if (n <= 0) {
        ERR_clear_error();
        err = "the connection broke";
        return -1;
      }
    } else {
      n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      bool interrupted = n < 0 && errno == EINTR;
      if (interrupted && !stop_waiting(limits_))
        continue;
      if (n <= 0) {
        timedOut_ = interrupted || errno == EAGAIN;
        err = interrupted ? "the call ended"
              : timedOut_ ? "no answer in time"
                          : "the connection broke";
        return -1;
      }
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

long Link::fill(std::string& err) {
  std::size_t old = in_.size();
  in_.resize(old + kReadChunk);
  timedOut_ = false;
  long n;
  for (;;) {
    int code = SSL_ERROR_NONE;
    if (tls_) {
      n = SSL_read(tls_->ssl, in_.data() + old, static_cast<int>(kReadChunk));
      if (n <= 0) {
        code = SSL_get_error(tls_->ssl, static_cast<int>(n));
        ERR_clear_error();
      }
    } else {
      n = ::recv(fd_, in_.data() + old, kReadChunk, 0);
    }
    if (n > 0)
      break;
    bool interrupted = n < 0 && errno == EINTR && (!tls_ || code == SSL_ERROR_SYSCALL);
    if (interrupted && !stop_waiting(limits_))
      continue;
    // A wait that ran out or was ended is not worth asking again.
    bool waitedOut = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK ||
                               code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE);
    timedOut_ = interrupted || waitedOut;
    err = interrupted                               ? "the call ended"
          : waitedOut                               ? "no answer in time"
          : n == 0 || code == SSL_ERROR_ZERO_RETURN ? "the server closed the connection"
                                                    : "the connection broke";
    n = -1;
    break;
  }
  in_.resize(old + static_cast<std::size_t>(n < 0 ? 0 : n));
  return n;
}

int Link::read_line(std::string& line, std::string& err) {
  if (fd_ < 0) {
    err = "not connected";
    return -1;
  }
  std::size_t searched = at_;
  for (;;) {
    std::size_t lf = in_.find('\n', searched);
    if (lf != std::string::npos) {
      std::size_t end = lf > at_ && in_[lf - 1] == '\r' ? lf - 1 : lf;
      line.assign(in_, at_, end - at_);
      at_ = lf + 1;
      return 0;
    }
    if (in_.size() - at_ > kMaxLine) {
      err = "an answer line too long";
      return -1;
    }
    // What was taken goes before the buffer grows.
    if (at_ > 0 && (at_ == in_.size() || at_ > kReadChunk)) {
      in_.erase(0, at_);
      at_ = 0;
    }
    searched = in_.size();
    if (fill(err) < 0)
      return -1;
  }
}

}  // namespace nntp
