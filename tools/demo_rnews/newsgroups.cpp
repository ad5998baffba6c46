// Finding the Newsgroups line in an article's header.
#include "demo_rnews/newsgroups.h"

#include <strings.h>

#include <algorithm>

namespace {

// Scans an article from its top and stops at the first blank line, so a Newsgroups line quoted in
// the body is not taken for the header's. The first matching line settles the result: its text is
// cut at commas and each piece is trimmed before it is compared with the names already kept.
std::string trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos)
    return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

}  // namespace

bool newsgroups_of(const std::string& article, std::vector<std::string>& groups) {
  groups.clear();
  size_t at = 0;
  while (at < article.size()) {
    size_t end = article.find('\n', at);
    std::string line = article.substr(at, end == std::string::npos ? end : end - at);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty())
      break;
    if (line.size() >= 11 && strncasecmp(line.c_str(), "Newsgroups:", 11) == 0) {
      std::string list = line.substr(11);
      size_t start = 0;
      // A start equal to the size still gives a valid empty substring, so a trailing comma ends in
      // an empty name that is dropped. "a, b,,a" gives a and b.
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name =
            trimmed(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (!name.empty() && std::find(groups.begin(), groups.end(), name) == groups.end())
          groups.push_back(name);
        if (comma == std::string::npos)
          break;
        start = comma + 1;
      }
      // True means the line was found, not that it named a group, so callers must also test for an
      // empty list.
      return true;
    }
    if (end == std::string::npos)
      break;
    at = end + 1;
  }
  return false;
}
