// The shared lock beside a table set: held by the outermost of nested holds,
// a writer's exclusive lock shut out while it is held, nothing held where
// the set has no lock file yet.
#include "platform/dbase/set_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "support/run_reader.h"

namespace {

// Whether a writer could take the lock now (another open of the file).
bool writer_could_lock(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return true;
  bool got = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return got;
}

TEST(SetLock, HeldSharedByTheOutermostHold) {
  std::string dir = tptest::make_scratch_dir("set_lock");
  std::string path = dir + "/DIRSCAN.LCK";
  dbase::SetLock lock;
  lock.set_path(path);

  // No lock file: no writer takes it, and holding does nothing.
  lock.hold();
  lock.release();
  tptest::write_file(path, "");
  // The file that came later is used from the next hold on.
  {
    dbase::SetLock::Scope outer(lock);
    EXPECT_FALSE(writer_could_lock(path));
    {
      dbase::SetLock::Scope inner(lock);
      EXPECT_FALSE(writer_could_lock(path));
    }
    EXPECT_FALSE(writer_could_lock(path));
    // Another reader holds it too.
    int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);
    close(other);
  }
  EXPECT_TRUE(writer_could_lock(path));
  lock.release();  // one too many: no harm
  EXPECT_TRUE(writer_could_lock(path));
}

}  // namespace
