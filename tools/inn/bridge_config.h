// The settings that the INN table sync and the RNEWS and RMAIL adapters
// share: where INN keeps its files, where the BBS's tables lie and which
// programs take articles and mail.
#pragma once

#include <string>

namespace inn {

struct BridgeConfig {
  std::string active = "/var/lib/news/active";
  std::string moderators = "/etc/news/moderators";  // optional file
  std::string spool = "/var/spool/news/articles";   // tradspool root (host)
  std::string dosSpool = "N:";                      // the same root as the reader sees it
  std::string rules;                                // optional READ/POST rules file
  std::string tables;                               // host directory of DIRSCAN.DBF
  std::string nntpHost = "127.0.0.1";               // where innd takes articles from peers
  std::string nntpPort = "119";
  std::string sendmail = "/usr/sbin/sendmail";
};

// The file named by TIDEPOOL_INN_CONF, else /etc/tidepool/inn.conf.
std::string default_config_path();

// Reads "key value" lines (# comments, blank lines). Returns 0, or -1 with a
// message naming the file and line in err. Keys not set keep their default;
// "tables" must be set. "rnews" and "grephistory", which articles went
// through once, are passed over.
int load_bridge_config(const std::string& path, BridgeConfig& config, std::string& err);

}  // namespace inn
