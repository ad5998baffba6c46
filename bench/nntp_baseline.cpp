// The floor for entering a big group over NNTP: a bare client that sends
// the commands the reader needs (MODE READER, GROUP, LISTGROUP, OVER of the
// first page, QUIT) and reads every answer to its end.
// usage: nntp_baseline PORT GROUP PAGE
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fd = -1;
std::string in;
std::size_t at = 0;

bool fill() {
  char buf[65536];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0)
    return false;
  in.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool line(std::string& out) {
  for (;;) {
    std::size_t lf = in.find('\n', at);
    if (lf != std::string::npos) {
      out.assign(in, at, lf - at);
      at = lf + 1;
      if (at > 65536) {
        in.erase(0, at);
        at = 0;
      }
      return true;
    }
    if (!fill())
      return false;
  }
}

bool say(const std::string& command, std::string& status) {
  std::string wire = command + "\r\n";
  return write(fd, wire.data(), wire.size()) == static_cast<ssize_t>(wire.size()) && line(status);
}

// The data block up to its dot line; the lines it held.
long block() {
  std::string l;
  long count = 0;
  while (line(l)) {
    if (l == ".\r" || l == ".")
      return count;
    ++count;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: nntp_baseline PORT GROUP PAGE\n");
    return 2;
  }
  fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    return 1;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string group = argv[2];
  long page = std::atol(argv[3]);
  std::string status;
  if (!line(status) || !say("MODE READER", status) || !say("GROUP " + group, status))
    return 1;
  if (!say("LISTGROUP " + group, status) || status.compare(0, 3, "211") != 0)
    return 1;
  // The first page: the lowest numbers listed.
  std::vector<long> numbers;
  std::string l;
  while (line(l) && l != ".\r" && l != ".") numbers.push_back(std::atol(l.c_str()));
  if (numbers.empty())
    return 1;
  long last = numbers[static_cast<std::size_t>(std::min<long>(page, numbers.size()) - 1)];
  if (!say("OVER " + std::to_string(numbers[0]) + "-" + std::to_string(last), status) ||
      status.compare(0, 3, "224") != 0 || block() < 0)
    return 1;
  say("QUIT", status);
  close(fd);
  return 0;
}
