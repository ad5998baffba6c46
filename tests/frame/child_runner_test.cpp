// Starting outside programs and the swap directory in force.
#include "frame/child_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "support/dos_host_tree.h"

namespace {

// The order is SWAPDIR, then the directory given to init, then TEMP, then TMP. The variables are
// set after init and still count, so they are looked up when swap_dir() is called.
TEST(ChildRunner, SwapDirectoryPrecedence) {
  tptest::DosHostTree t("swapdir");
  // Values from the environment the tests run in would decide the result, so all three are removed
  // first.
  for (const char* name : {"SWAPDIR", "TEMP", "TMP"}) ::unsetenv(name);
  ChildRunner::init("c:\\waffle\\bin", 255);
  EXPECT_EQ(ChildRunner::swap_kinds(), 255);
  ::setenv("TEMP", "c:\\temp", 1);
  EXPECT_EQ(ChildRunner::swap_dir(), "c:\\waffle\\bin");
  ::setenv("SWAPDIR", "d:\\swap", 1);
  EXPECT_EQ(ChildRunner::swap_dir(), "d:\\swap");
  ::unsetenv("SWAPDIR");
  ChildRunner::init("", 255);
  EXPECT_EQ(ChildRunner::swap_dir(), "c:\\temp");
  ::unsetenv("TEMP");
  ::setenv("TMP", "c:\\tmp", 1);
  EXPECT_EQ(ChildRunner::swap_dir(), "c:\\tmp");
  ::unsetenv("TMP");
}

TEST(ChildRunner, RunAndShellStartTheProgramThroughTheInterpreter) {
  tptest::DosHostTree t("runner");
  t.dir("bin");
  // The script writes its first argument to the file named by its second, and exits with 3 so that
  // its status can be recognised.
  t.file("bin/touch.sh", "#!/bin/sh\necho \"$1\" > \"$2\"\nexit 3\n", true);
  ASSERT_EQ(t.map("C=" + t.root()), 0);
  // run() hands back the program's own exit status. The file is found in the tree, so c:\out1 must
  // have reached the script as a host path.
  EXPECT_EQ(ChildRunner::run("view", "/cc:\\bin\\touch.sh one c:\\out1"), 3);
  EXPECT_EQ(tptest::read_file(t.host("out1")), "one\n");
  // The command-processor call reports only whether the program started.
  EXPECT_EQ(ChildRunner::shell("c:\\bin\\touch.sh two c:\\out2"), 0);
  EXPECT_EQ(tptest::read_file(t.host("out2")), "two\n");
  EXPECT_NE(ChildRunner::shell("c:\\bin\\missing.exe x"), 0);
}

}  // namespace
