// One connection to a news server: TCP with time limits on connecting and
// on every read and write, optionally TLS (from the start or after
// STARTTLS) checked against the system's certificates and an optional CA
// file, and line-wise reading.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/nntp/server_address.h"

namespace nntp {

struct Limits {
  int connectSeconds = 20;
  int answerSeconds = 60;
  // Asked when a signal breaks a wait: true ends the wait at once (the
  // call has ended), false waits on.
  bool (*interrupted)() = nullptr;
};

class Link {
 public:
  Link();
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // 0, or -1 with what went wrong in `err`.
  int connect(const ServerAddress& address, const Limits& limits, std::string& err);
  // The TLS handshake over the open connection, the server's certificate
  // checked for `address.host`. 0 or -1.
  int start_tls(const ServerAddress& address, const std::string& caFile, std::string& err);
  bool is_open() const { return fd_ >= 0; }
  void close();

  // 0 or -1.
  int write_all(std::string_view bytes, std::string& err);
  // The next line without its CR LF (a bare LF ends one too). 0, or -1 when
  // the connection ended, failed or the answer took too long.
  int read_line(std::string& line, std::string& err);
  // The last failure was a wait that ran out or was ended (Limits::
  // interrupted), not a broken link.
  bool timed_out() const { return timedOut_; }

 private:
  long fill(std::string& err);

  struct Tls;
  int fd_ = -1;
  std::unique_ptr<Tls> tls_;
  Limits limits_;
  std::string in_;
  std::size_t at_ = 0;
  bool timedOut_ = false;
};

}  // namespace nntp
