// A rewrite of the join file that fails at any point leaves the old or the
// new file complete, never a mixture or none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
  // Two hundred spaces stand ready as answers, so a test that meets a box in round after round
  // still has keys to give.
  std::string keys(200, ' ');
  tptest::write_file(site.root + "/keys", keys);
  setenv("TIDEPOOL_KEYS", (site.root + "/keys").c_str(), 1);
  std::string err;
  // A failed ASSERT here returns from this helper alone. Callers therefore wrap the call in
  // ASSERT_NO_FATAL_FAILURE, which ends the test as well.
  ASSERT_EQ(kit::init_input(err), 0) << err;
}

// Every block below follows one order: put the old file back, arm its fault, change the file,
// clear the fault, then look at the result. Clearing comes before the checks so that reading back
// and the next write_join run without the fault.
TEST(JoinRewriteFaultTest, EveryInterruptionKeepsOneCompleteFile) {
  const std::string before = "# mine\r\nrec.music 3\r\nrec.music.misc 5\r\ncomp.x 12\r\n";
  // The new mark is four characters longer, 54 bytes in all against 50, so a partly replaced file
  // equals neither string. The rec.music.misc line begins with the same name and must come through
  // unchanged.
  const std::string after = "# mine\r\nrec.music 70000\r\nrec.music.misc 5\r\ncomp.x 12\r\n";
  GroupsSite site("join_faults");
  tptest::FaultGuard faults;
  ASSERT_NO_FATAL_FAILURE(script_keys(site));

  // Either complete file passes here; the callers add which of the two they require. A join.NEW
  // left behind fails the check even when the join file itself is right.
  auto check = [&](const std::string& what) {
    std::string now = site.join_bytes();
    EXPECT_TRUE(now == before || now == after) << what << ": " << now;
    EXPECT_FALSE(site.has_join_new()) << what;
  };
  // One round for each possible cut, from no byte to all 54 of the new file. The first 20 bytes of
  // the new text, for example, end inside the mark, after "rec.music 70".
  for (long budget = 0; budget <= static_cast<long>(after.size()); ++budget) {
    site.write_join(before);
    dos::fault::disk_full_after(budget);
    int rc = JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 70000);
    dos::fault::clear();
    check("disk full after " + std::to_string(budget));
    // The return value has to agree with the disk: 0 exactly when the new file is in place.
    EXPECT_EQ(rc == 0, site.join_bytes() == after) << budget;
  }
  // The result of the rewrite is left open here; what counts is that one complete file remains
  // after one to four failed writes.
  for (int writes = 1; writes <= 4; ++writes) {
    site.write_join(before);
    dos::fault::fail_writes(writes);
    JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 70000);
    dos::fault::clear();
    check("failed writes " + std::to_string(writes));
  }
  site.write_join(before);
  dos::fault::fail_renames(1);
  // A completed Drop would give a file without the rec.music line, which matches neither string in
  // check, so only the untouched old file passes.
  EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::Drop), -1);
  dos::fault::clear();
  check("failed rename");
  EXPECT_EQ(site.join_bytes(), before);

  site.write_join(before);
  dos::fault::fail_syncs(1);
  EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::Drop), -1);
  dos::fault::clear();
  check("failed sync");
  EXPECT_EQ(site.join_bytes(), before);

  // Write errors that show only when the data is flushed or the file closed.
  const std::string log = site.root + "/screen.log";
  setenv("TIDEPOOL_SCREEN", log.c_str(), 1);
  for (int kind = 0; kind < 3; ++kind) {
    const char* what[] = {"failed flush", "failed close", "failed flush and close"};
    site.write_join(before);
    // The log is removed in each round, so the message found below can only come from this round's
    // failure.
    std::filesystem::remove(log);
    // Kind 0 fails the flush, kind 1 the close and kind 2 both, since each condition leaves out
    // just one kind.
    if (kind != 1)
      dos::fault::fail_flushes(100);
    if (kind != 0)
      dos::fault::fail_closes(100);
    EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 70000), -1) << what[kind];
    dos::fault::clear();
    check(what[kind]);
    EXPECT_EQ(site.join_bytes(), before) << what[kind];
    EXPECT_NE(tptest::read_file(log).find("!!! CAN'T CREATE JOIN.NEW IN USER DIRECTORY !!!"),
              std::string::npos)
        << what[kind];
  }
  unsetenv("TIDEPOOL_SCREEN");

  site.write_join(before);
  dos::fault::fail_opens(1, "join.NEW");
  EXPECT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::Drop), -1);
  dos::fault::clear();
  EXPECT_EQ(site.join_bytes(), before);
  // The environment belongs to the whole process, so the variable is taken back before other tests
  // run.
  unsetenv("TIDEPOOL_KEYS");
}

// An append that cannot be completed leaves the file as it was, and says so.
TEST(JoinRewriteFaultTest, AppendOnAFullDiskLeavesTheFileAsItWas) {
  const std::string before = "# mine\r\ncomp.x 12\r\n";
  const std::string after = before + "news.announce 0\r\n";
  GroupsSite site("join_append_full");
  tptest::FaultGuard faults;
  ASSERT_NO_FATAL_FAILURE(script_keys(site));
  // Every box shown lands in the screen log before its key is read.
  const std::string log = site.root + "/screen.log";
  setenv("TIDEPOOL_SCREEN", log.c_str(), 1);
  // The complete result has 36 bytes, 19 old and 17 new, and the budget runs through each length
  // from 0 to 36.
  for (long budget = 0; budget <= static_cast<long>(after.size()); ++budget) {
    site.write_join(before);
    std::filesystem::remove(log);
    dos::fault::disk_full_after(budget);
    int rc = JoinFile::append("news.announce");
    dos::fault::clear();
    const std::string now = site.join_bytes();
    EXPECT_TRUE(rc == 0 ? now == after : now == before) << budget << ": " << now;
    bool shown = tptest::read_file(log).find("!!! CAN'T CREATE JOIN.NEW IN USER DIRECTORY !!!") !=
                 std::string::npos;
    // The box appears exactly when the append fails: a silent failure and a false alarm both break
    // this.
    EXPECT_EQ(rc != 0, shown) << budget;
    EXPECT_FALSE(site.has_join_new()) << budget;
  }
  site.write_join(before);
  dos::fault::fail_syncs(1);
  EXPECT_EQ(JoinFile::append("news.announce"), -1);
  dos::fault::clear();
  EXPECT_EQ(site.join_bytes(), before);
  unsetenv("TIDEPOOL_SCREEN");
  unsetenv("TIDEPOOL_KEYS");
}

// join.NEW is made afresh: a name left there, even a link, is never written
// through.
TEST(JoinRewriteFaultTest, LeftOverJoinNewIsNeverWrittenThrough) {
  GroupsSite site("join_new_link");
  ASSERT_NO_FATAL_FAILURE(script_keys(site));
  site.write_join("rec.music 3\r\n");
  tptest::write_file(site.root + "/victim", "keep me");
  // The link points at a file outside the user directory. Opening the leftover name for writing
  // would follow it and replace "keep me", so the victim's bytes show whether that happened.
  std::filesystem::create_symlink(site.root + "/victim", site.root + "/user/join.NEW");
  ASSERT_EQ(JoinFile::rewrite("REC.MUSIC", JoinFile::Action::SetMark, 4), 0);
  EXPECT_EQ(site.join_bytes(), "rec.music 4\r\n");
  EXPECT_EQ(tptest::read_file(site.root + "/victim"), "keep me");
  EXPECT_FALSE(site.has_join_new());
  unsetenv("TIDEPOOL_KEYS");
}

}  // namespace
