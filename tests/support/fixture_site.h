// A small BBS tree built per test: configuration file, static, group table,
// the caller's join file and group directories with articles. The tree is
// mapped as drive C and the reader runs headless on it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/run_reader.h"
#include "table_builder/group_tables.h"

namespace tptest {

class FixtureSite {
 public:
  explicit FixtureSite(const std::string& tag);

  // Host directory mapped as drive C.
  std::string root;
  std::string login = "guest";
  // The nine configuration lines (without line ends); written to
  // c:\tidepool.cfg with CR LF after each.
  std::vector<std::string> config;
  // Text of c:\waffle\system\static (LF line ends, written as CR LF); not
  // written at all when writeStatic is false.
  std::string staticText;
  bool writeStatic = true;
  // The group table; written to c:\waffle\bin unless writeTables is false.
  std::vector<tables::GroupSpec> groups;
  bool writeTables = true;
  tables::TableOptions tableOptions;
  // The join file of the caller (LF line ends, written as CR LF); not
  // written at all when writeJoin is false.
  std::string joinText;
  bool writeJoin = true;
  // Command-line arguments after the program: config, login, group, access,
  // first and last name.
  std::vector<std::string> args;

  // Adds a group whose articles lie in c:\news\<dirName> (dirName defaults to
  // the name with dots as slashes) and creates that directory.
  tables::GroupSpec& add_group(const std::string& name, long highNum,
                               const std::string& dirName = "");
  // Writes an article file (LF line ends as given) into c:\news\<dirName>.
  void add_article(const std::string& dirName, long number, const std::string& text);

  // Host path below root of a DOS-style relative path ("waffle/user/guest/join").
  std::string host(const std::string& rel) const;
  std::string user_dir() const;  // host path of the caller's directory
  // The caller's join file as it is on disk.
  std::string join() const;
  // Writes the caller's usertp.cfg (see usertp_cfg).
  void write_setup(const std::string& bytes) const;

  // Writes everything.
  void write();
  // write(), then runs the reader from root with TIDEPOOL_DRIVES set.
  // The options run() uses, without writing anything.
  RunOptions options(const std::string& keys, std::map<std::string, std::string> env = {}) const;
  RunResult run(const std::string& keys, std::map<std::string, std::string> env = {},
                bool attrs = false);
};

}  // namespace tptest
