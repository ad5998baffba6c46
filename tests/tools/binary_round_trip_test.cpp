// A binary through the whole demo BBS with our real uuencode and uudecode and
// the demo's news intake: B posts it in parts, the parts are listed in the
// group, and tagging them all and ^ gives back the identical file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/run_reader.h"

namespace fs = std::filesystem;

namespace {

tptest::RunResult run_demo(const std::string& site, const std::string& keys) {
  tptest::RunOptions o;
  o.args = {"c:\\tidepool.cfg", "demo", "1", "100", "Demo", "Caller"};
  o.keys = keys;
  o.cwd = site;
  const char* path = std::getenv("PATH");
  o.env = {{"TIDEPOOL_DRIVES", "C=" + site},
           {"PATH", site + "/bin:" + (path ? path : "/usr/bin:/bin")}};
  return tptest::run_reader(o);
}

TEST(BinaryRoundTrip, PostedPartsDecodeToTheSameFile) {
  std::string site = tptest::make_scratch_dir("roundtrip") + "/site";
  std::string prepare = std::string("'") + TIDEPOOL_SOURCE_DIR + "/tools/prepare_demo_site.sh' '" +
                        site + "' '" + TIDEPOOL_BUILD_DIR + "/tools/build_tables'";
  ASSERT_EQ(std::system(prepare.c_str()), 0) << prepare;
  // The caller's editor writes one line of comment.
  std::string edit = site + "/bin/edit";
  tptest::write_file(edit, "#!/bin/sh\nprintf 'Our program, in parts.\\r\\n' >> \"$1\"\n");
  chmod(edit.c_str(), 0755);
  std::string home = site + "/waffle/user/demo";
  std::mt19937 gen(42);
  std::string data(300 * 1024, '\0');
  for (auto& c : data) c = static_cast<char>(gen() & 0xff);
  tptest::write_file(home + "/PROG.ZIP", data);

  // alt.test is the first entry of the group list.
  auto posted = run_demo(site, "<Home>B<Enter>PROG.ZIP<Enter>YQ");
  ASSERT_EQ(posted.status, 0) << posted.err << posted.last().dump();
  int parts = 0;
  while (fs::exists(site + "/news/alt/test/" + std::to_string(3 + parts))) ++parts;
  ASSERT_EQ(parts, 7) << "300 KB in parts of 1000 lines";
  std::string first = tptest::read_file(site + "/news/alt/test/3");
  EXPECT_NE(first.find("Subject: - PROG.ZIP (001/007) automated post\r\n"), std::string::npos);
  EXPECT_NE(first.find("Our program, in parts.\r\n"), std::string::npos);
  for (const auto& e : fs::directory_iterator(home))
    EXPECT_EQ(e.path().filename().string().find("$$$"), std::string::npos) << e.path();

  fs::rename(home + "/PROG.ZIP", home + "/ORIG.ZIP");
  // Open alt.test: its seven new articles; tag them all and decode.
  auto decoded = run_demo(site, "<Home><Enter>A^xQ");
  ASSERT_EQ(decoded.status, 0) << decoded.err << decoded.last().dump();
  EXPECT_NE(decoded.find("WRITTEN: PROG.ZIP"), nullptr) << decoded.last().dump();
  const tptest::ScreenShot* list = decoded.find("Group: ALT.TEST");
  ASSERT_NE(list, nullptr) << decoded.last().dump();
  EXPECT_TRUE(list->contains("- PROG.ZIP (007/007) automated post")) << list->dump();
  ASSERT_TRUE(fs::exists(home + "/PROG.ZIP"));
  EXPECT_TRUE(tptest::read_file(home + "/PROG.ZIP") == data) << "decoded bytes differ";
  for (const auto& e : fs::directory_iterator(home))
    EXPECT_EQ(e.path().filename().string().find("$$$"), std::string::npos) << e.path();
}

}  // namespace
