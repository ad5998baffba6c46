// Reads the shared settings file of the INN bridge.
#include "inn/bridge_config.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "inn/text_lines.h"

namespace inn {
namespace {

// Maps the keys of the settings file to fields of BridgeConfig and fills them line by line. The
// loader asks this lookup for the field and writes the value through the returned pointer; nullptr
// marks an unknown key, which stops the load. A key given twice keeps its last value, and after an
// error the settings read so far stay in the config.
std::string* slot(BridgeConfig& c, const std::string& key) {
  if (key == "active")
    return &c.active;
  if (key == "moderators")
    return &c.moderators;
  if (key == "spool")
    return &c.spool;
  if (key == "dos_spool")
    return &c.dosSpool;
  if (key == "rules")
    return &c.rules;
  if (key == "tables")
    return &c.tables;
  if (key == "nntp_host")
    return &c.nntpHost;
  if (key == "nntp_port")
    return &c.nntpPort;
  if (key == "sendmail")
    return &c.sendmail;
  return nullptr;
}

}  // namespace

std::string default_config_path() {
  const char* env = std::getenv("TIDEPOOL_INN_CONF");
  return env != nullptr && *env != '\0' ? env : "/etc/tidepool/inn.conf";
}

int load_bridge_config(const std::string& path, BridgeConfig& config, std::string& err) {
  std::string text;
  if (read_whole_file(path, text) != 0) {
    err = "cannot read " + path;
    return -1;
  }
  int lineNo = 0;
  for (const std::string& raw : split_lines(text)) {
    ++lineNo;
    std::vector<std::string> words = split_words(raw);
    // A comment starts at a word that begins with '#', so "spool /a#b" keeps its whole value while
    // "spool /a #b" ends at /a.
    auto comment =
        std::find_if(words.begin(), words.end(), [](const std::string& w) { return w[0] == '#'; });
    words.erase(comment, words.end());
    if (words.empty())
      continue;
    if ((words[0] == "rnews" || words[0] == "grephistory") && words.size() == 2)
      continue;
    std::string* target = slot(config, words[0]);
    if (target == nullptr || words.size() != 2) {
      err = path + ":" + std::to_string(lineNo) +
            (target == nullptr ? ": unknown setting " + words[0] : ": expected one value");
      return -1;
    }
    *target = words[1];
  }
  // This field has no default, so empty means that no line set it.
  if (config.tables.empty()) {
    err = path + ": no \"tables\" line (the BBS's bin directory)";
    return -1;
  }
  return 0;
}

}  // namespace inn
