// A connection to a news server as a peer that offers articles (NNTP IHAVE),
// with a time limit on every step.
#pragma once

#include <string>
#include <vector>

namespace inn {

class NntpPeer {
 public:
  NntpPeer() = default;
  ~NntpPeer();
  NntpPeer(const NntpPeer&) = delete;
  NntpPeer& operator=(const NntpPeer&) = delete;

  // Connects and reads the greeting into reply. 0 connected (whatever the
  // greeting says), -1 with the reason in err.
  int connect(const std::string& host, const std::string& port, int seconds, std::string& reply,
              std::string& err);
  // Sends one command line (CR LF added) and reads the reply's status line.
  // 0, or -1 with the reason in err (the connection is then of no use).
  int command(const std::string& line, std::string& reply, std::string& err);
  // Sends an LF text as a dot-stuffed block ending in "." and reads the
  // status line.
  int send_block(const std::string& text, std::string& reply, std::string& err);
  // The lines of a multi-line reply up to its ".", dot-stuffing undone.
  int read_block(std::vector<std::string>& lines, std::string& err);

 private:
  bool send_all(const std::string& data);
  int read_line(std::string& line, std::string& err);

  int fd_ = -1;
  std::string buffered_;
};

// The three-digit code of a reply line, 0 when it has none.
int reply_code(const std::string& reply);

}  // namespace inn
