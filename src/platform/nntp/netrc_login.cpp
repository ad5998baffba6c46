// Reading a netrc-form login file.
#include "platform/nntp/netrc_login.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace nntp {
namespace {

constexpr std::size_t kMaxFile = 1 << 20;

int read_whole(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 || text.size() > kMaxFile) {
      ::close(fd);
      return n < 0 ? -1 : 0;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
}

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The words of the file; a word in double quotes may hold blanks. The body
// of a macdef (up to an empty line) is no words.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i == text.size())
      break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size())
          ++i;
        word += text[i++];
      }
      ++i;
    } else {
      while (i < text.size() && !blank(text[i])) word += text[i++];
    }
    if (word == "macdef") {
      std::size_t end = text.find("\n\n", i);
      i = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

int find_netrc_login(const std::string& path, const std::string& host, Login& out) {
  std::string text;
  if (read_whole(path, text) != 0)
    return -1;
  std::vector<std::string> words = words_of(text);
  Login fallback;
  bool haveFallback = false;
  for (std::size_t i = 0; i < words.size();) {
    bool isDefault = words[i] == "default";
    if (words[i] != "machine" && !isDefault) {
      ++i;
      continue;
    }
    bool match = isDefault || (i + 1 < words.size() && words[i + 1] == host);
    i += isDefault ? 1 : 2;
    Login entry;
    while (i < words.size() && words[i] != "machine" && words[i] != "default") {
      if (i + 1 < words.size() && words[i] == "login")
        entry.user = words[++i];
      else if (i + 1 < words.size() && (words[i] == "password" || words[i] == "passwd"))
        entry.password = words[++i];
      ++i;
    }
    if (match && !isDefault) {
      out = entry;
      return 1;
    }
    if (isDefault && !haveFallback) {
      fallback = entry;
      haveFallback = true;
    }
  }
  if (haveFallback) {
    out = fallback;
    return 1;
  }
  return 0;
}

}  // namespace nntp
