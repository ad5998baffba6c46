// A rewrite of the join file that fails at any point leaves the old or the
// new file complete, never a mixture or none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "groups/join_file.h"
#include "platform/dos/fault_injection.h"
#include "platform/terminal/terminal.h"
#include "support/fault_guard.h"
#include "support/groups_site.h"
#include "support/run_reader.h"

namespace {

using tptest::GroupsSite;

// The boxes of the failed rewrites take their keys from a script.
void script_keys(const GroupsSite& site) {
  std::string keys(200, ' ');
  tptest::write_file(site.root + "/keys", keys);
  setenv("TIDEPOOL_KEYS", (site.root + "/keys").c_str(), 1);
  std::string err;
  ASSERT_EQ(kit::init_input(err), 0) << err;
}

TEST(JoinRewriteFaultTest, EveryInterruptionKeepsOneCompleteFile) {
  const std::string before = "# mine\r\nrec.music 3\r\nrec.music.misc 5\r\ncomp.x 12\r\n";
  const std::string after = "# mine\r\nrec.music 70000\r\nrec.music.misc 5\r\ncomp.x 12\r\n";
  GroupsSite site("join_faults");
  tptest::FaultGuard faults;
  ASSERT_NO_FATAL_FAILURE(script_keys(site));

  auto check = [&](const std::string& what) {
    std::string now = site.join_bytes();
    EXPECT_TRUE(now == before || now == after) << what << ": " << now;
    EXPECT_FALSE(site.has_join_new()) << what;
  };
  for (long budget = 0; budget <= static_cast<long>(after.size()); ++budget) {
    site.write_join(before);
    dos::fault::disk_full_after(budget);
    int rc = JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 70000);
    dos::fault::clear();
    check("disk full after " + std::to_string(budget));
    EXPECT_EQ(rc == 0, site.join_bytes() == after) << budget;
  }
  for (int writes = 1; writes <= 4; ++writes) {
    site.write_join(before);
    dos::fault::fail_writes(writes);
    JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 70000);
    dos::fault::clear();
    check("failed writes " + std::to_string(writes));
  }
  site.write_join(before);
  dos::fault::fail_renames(1);
  EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::Drop), -1);
  dos::fault::clear();
  check("failed rename");
  EXPECT_EQ(site.join_bytes(), before);

  site.write_join(before);
  dos::fault::fail_opens(1, "join.NEW");
  EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::Drop), -1);
  dos::fault::clear();
  EXPECT_EQ(site.join_bytes(), before);
  unsetenv("TIDEPOOL_KEYS");
}

}  // namespace
