// A scratch directory mapped as drive C for the in-process groups tests, with
// the caller's directory c:\user and the group table in c:\bin.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/reader.h"
#include "groups/group_table.h"
#include "platform/dos/drives.h"
#include "support/run_reader.h"
#include "table_builder/group_tables.h"

namespace tptest {

struct GroupsSite {
  explicit GroupsSite(const std::string& tag) : root(make_scratch_dir(tag)) {
    std::filesystem::create_directories(root + "/user");
    std::filesystem::create_directories(root + "/bin");
    setenv("TIDEPOOL_DRIVES", ("C=" + root).c_str(), 1);
    std::string err;
    EXPECT_EQ(dos::init_drives(err), 0) << err;
    reader().user.userDir = "c:\\user";
  }

  std::string root;  // host directory of drive C

  std::string join_path() const { return root + "/user/join"; }
  // The join file's bytes on disk, exactly.
  std::string join_bytes() const { return read_file(join_path()); }
  void write_join(const std::string& bytes) const { write_file(join_path(), bytes); }
  bool has_join_new() const { return std::filesystem::exists(root + "/user/join.NEW"); }

  // Writes DIRSCAN with its indexes into c:\bin and opens it.
  void open_table(const std::vector<tables::GroupSpec>& groups) const {
    std::string err;
    ASSERT_EQ(tables::write_group_tables(root + "/bin", groups, {}, err), 0) << err;
    group_table().set_paths("c:\\bin");
    group_table().open();
  }
};

inline tables::GroupSpec group_spec(const std::string& name, long high,
                                    const std::string& alias = "") {
  tables::GroupSpec g;
  g.name = name;
  g.alias = alias;
  g.highNum = high;
  g.dir = "c:\\news";
  return g;
}

}  // namespace tptest
