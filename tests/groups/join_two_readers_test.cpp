// Two readers for the same caller at once (two lines, or a dropped call
// still running when the caller is back): each leaves its own group, and
// the join file keeps both marks and every other line, every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace {

using tptest::FixtureSite;

TEST(JoinTwoReadersStress, BothMarksKeptEveryTime) {
  FixtureSite site("join_two_readers");
  site.add_group("alpha", 3);
  site.add_group("beta", 3);
  for (int n = 1; n <= 3; ++n) {
    site.add_article("alpha", n, "Subject: a\n\nbody\n");
    site.add_article("beta", n, "Subject: b\n\nbody\n");
  }
  // A long file makes each rewrite long enough for the two to overlap.
  std::string filler;
  for (int i = 0; i < 2000; ++i) filler += "# filler line " + std::to_string(i) + "\n";
  site.joinText = "alpha 0\n" + filler + "beta 0\n";
  site.write();
  const std::string joinPath = site.user_dir() + "/join";
  const std::string before = tptest::read_file(joinPath);
  std::string expected = before;
  expected.replace(expected.find("alpha 0"), 7, "alpha 3");
  expected.replace(expected.rfind("beta 0"), 6, "beta 3");

  // Each marks its page read and quits; the highlight starts on alpha.
  const tptest::RunOptions first = site.options("<Enter>RQ");
  const tptest::RunOptions second = site.options("<Down><Enter>RQ");
  int failures = 0;
  for (int run = 0; run < 200 && failures < 5; ++run) {
    tptest::write_file(joinPath, before);
    tptest::ReaderProcess a = tptest::start_reader(first);
    tptest::ReaderProcess b = tptest::start_reader(second);
    tptest::RunResult ra = a.finish();
    tptest::RunResult rb = b.finish();
    bool ok = ra.status == 0 && rb.status == 0 && tptest::read_file(joinPath) == expected &&
              !std::filesystem::exists(joinPath + ".NEW") && !ra.find("JOIN") && !rb.find("JOIN");
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "run " << run << ": status " << ra.status << "/" << rb.status
                    << (ra.find("JOIN") ? "\n" + ra.find("JOIN")->dump() : "")
                    << (rb.find("JOIN") ? "\n" + rb.find("JOIN")->dump() : "") << "\njoin "
                    << tptest::read_file(joinPath).substr(0, 40) << " ... "
                    << tptest::read_file(joinPath).substr(before.size() - 30);
    }
  }
}

}  // namespace
