// Reads the text description of a group table (format in README.md).
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "table_builder/group_name.h"
#include "table_builder/group_tables.h"

namespace tables {
namespace {

// Folds ASCII letters only, so keywords compare the same under any locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// A CR is dropped at the end only, which lets files with CR LF lines read like those with LF.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool parse_number(std::string_view text, long& out) {
  // strtol needs a terminated string, which a string_view does not promise.
  std::string s(text);
  if (s.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // Refuses a value out of long's range and trailing text such as "12x". A sign is accepted, so
  // "-5" gives -5. out is written only on success.
  if (errno != 0 || *end != '\0' || !(std::isdigit(static_cast<unsigned char>(s.back())))) {
    return false;
  }
  out = v;
  return true;
}

std::string not_a_name(std::string_view name) {
  return "not a valid newsgroup name (" + shown_name(name) + ")";
}

// Points at the GroupSpec member a key names, or nullptr.
std::string* text_member(GroupSpec& g, const std::string& key) {
  // The pointer leads into g itself and is good only while that GroupSpec stays where it is; the
  // parser uses it at once, before groups can grow.
  if (key == "alias")
    return &g.alias;
  if (key == "dir")
    return &g.dir;
  if (key == "read")
    return &g.read;
  if (key == "post")
    return &g.post;
  if (key == "dist")
    return &g.dist;
  if (key == "mod")
    return &g.mod;
  if (key == "sig")
    return &g.sig;
  if (key == "warn")
    return &g.warn;
  // The length test comes first, so key[3] exists. "ask1" to "ask8" map to indexes 0 to 7; "ask9"
  // and "ask10" end as unknown keys.
  if (key.size() == 4 && key.rfind("ask", 0) == 0 && key[3] >= '1' && key[3] <= '8') {
    return &g.ask[key[3] - '1'];
  }
  if (key.size() == 6 && key.rfind("group", 0) == 0 && key[5] >= '1' && key[5] <= '8') {
    return &g.group[key[5] - '1'];
  }
  return nullptr;
}

}  // namespace

bool parse_group_description(std::string_view text, std::vector<GroupSpec>& groups,
                             TableOptions& options, std::string& err) {
  // Earlier contents are dropped. After a failure both outputs hold what was read before the bad
  // line, so they count only when the result is true.
  groups.clear();
  options = TableOptions{};
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    err = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    // The last line may lack its LF. Adding 1 to npos would wrap to 0, remove nothing and loop
    // forever.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // file.
    ++lineNo;
    if (line.empty() || line.front() == '#')
      continue;

    // The word also ends at "=", so "dir=x" and "dir = x" read alike.
    size_t wordEnd = 0;
    while (wordEnd < line.size() && !is_blank(line[wordEnd]) && line[wordEnd] != '=') ++wordEnd;
    std::string word = lower(line.substr(0, wordEnd));
    std::string_view rest = trim(line.substr(wordEnd));

    if (rest.empty() || rest.front() != '=') {
      if (word == "group") {
        if (rest.empty())
          return fail("group without a name");
        if (!is_newsgroup_name(rest))
          return fail(not_a_name(rest));
        GroupSpec g;
        g.name = std::string(rest);
        // Opens a new group; the "key = value" lines that follow fill it through groups.back()
        // until the next group line.
        groups.push_back(std::move(g));
      } else if (word == "omit") {
        if (rest.empty())
          return fail("omit without a field name");
        while (!rest.empty()) {
          size_t e = 0;
          while (e < rest.size() && !is_blank(rest[e])) ++e;
          // Kept as written, since write_group_tables ignores case when it compares. Several omit
          // lines add up.
          options.omitFields.emplace_back(rest.substr(0, e));
          rest = trim(rest.substr(e));
        }
      } else {
        return fail("expected \"group NAME\", \"omit FIELD\" or \"key = value\"");
      }
      continue;
    }

    std::string_view value = trim(rest.substr(1));
    // One pair of quotes goes after trimming, so blanks inside them survive: "  x" in quotes keeps
    // its two leading blanks.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (groups.empty())
      return fail("\"" + word + "\" before the first group");
    GroupSpec& g = groups.back();
    if (word == "high_num") {
      if (!parse_number(value, g.highNum))
        return fail("high_num is not a number");
    } else if (word == "deleted") {
      std::string v = lower(value);
      if (v == "yes") {
        g.deleted = true;
      } else if (v == "no") {
        g.deleted = false;
      } else {
        return fail("deleted must be yes or no");
      }
    } else if (word == "alias" && !value.empty() && !is_newsgroup_name(value)) {
      // An empty alias does not come here; it is stored like other text and leaves the group
      // without one.
      return fail(not_a_name(value));
    } else if (std::string* member = text_member(g, word)) {
      *member = std::string(value);
    } else {
      return fail("unknown key \"" + word + "\"");
    }
  }
  return true;
}

}  // namespace tables
