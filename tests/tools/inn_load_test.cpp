// The INN bridge under load: readers open and leave a group while the sync
// replaces the group table again and again, between two active files that
// put the group at other records and give it other marks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/fixture_site.h"

namespace {

// tp.test first or after a few hundred others, with mark 5 or 6: new
// articles for the caller either way.
std::string active_file(bool shifted) {
  std::string text = shifted ? "" : "tp.test 0000000005 0000000001 y\n";
  for (int i = 0; i < (shifted ? 400 : 40); ++i)
    text += "tp.filler" + std::to_string(i) + " 0000000001 0000000001 y\n";
  if (shifted)
    text += "tp.test 0000000006 0000000001 y\n";
  return text;
}

TEST(InnLoad, ReadersOpenAndLeaveAGroupWhileTheSyncReplacesTheTables) {
  tptest::FixtureSite site("inn_load");
  site.writeTables = false;
  site.add_group("tp.test", 0);
  site.add_article("tp/test", 5, "From: a@b\nSubject: five\n\nbody\n");
  site.add_article("tp/test", 6, "From: a@b\nSubject: six\n\nbody\n");
  site.joinText = "tp.test 4\n";
  site.write();

  // The sync as cron runs it, in a process of its own, 500 times.
  tptest::write_file(site.root + "/active.0", active_file(false));
  tptest::write_file(site.root + "/active.1", active_file(true));
  tptest::write_file(site.root + "/bridge.conf",
                     "active " + site.root + "/active\nmoderators " + site.root +
                         "/no-moderators\nspool " + site.host("news") +
                         "\ndos_spool c:\\news\ntables " + site.host("waffle/bin") + "\n");
  const std::string sync = "'" + std::string(INN_SYNC_BINARY) + "' bridge.conf";
  const std::string first = "cd '" + site.root + "' && cp active.0 active && " + sync;
  ASSERT_EQ(std::system(first.c_str()), 0);
  const std::string loop = "cd '" + site.root +
                           "' && for k in $(seq 1 500); do cp active.$((k % 2)) active && " + sync +
                           " || exit 1; done";
  std::atomic<bool> done{false};
  int loopStatus = -1;
  std::thread syncer([&] {
    loopStatus = std::system(loop.c_str());
    done = true;
  });

  // Enter opens the group, Q leaves it and the reader.
  const tptest::RunOptions options = site.options("<Enter>Q");
  std::atomic<int> runs{0};
  std::vector<std::string> faults;
  std::mutex faultsMutex;
  std::vector<std::thread> readers;
  for (int r = 0; r < 6; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        tptest::RunResult result = tptest::run_reader(options);
        ++runs;
        std::string fault;
        if (result.status != 0 || result.timedOut)
          fault = "status " + std::to_string(result.status) + "\n" +
                  (result.screens.empty() ? "" : result.screens.back().dump());
        else if (result.screens.size() < 2 || result.screens[1].text(0, 0, 14) != "Group: TP.TEST")
          fault = "no article list of tp.test";
        for (const auto& screen : result.screens) {
          if (screen.contains("NOT FOUND") || screen.contains("NOT IN"))
            fault = screen.dump();
        }
        if (!fault.empty()) {
          std::lock_guard<std::mutex> hold(faultsMutex);
          faults.push_back(fault + "\n" + result.err);
        }
      }
    });
  }
  syncer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(loopStatus, 0);
  EXPECT_GT(runs, 50);
  EXPECT_EQ(faults.size(), 0u) << runs << " runs, the first fault:\n"
                               << (faults.empty() ? "" : faults[0]);
}

}  // namespace
