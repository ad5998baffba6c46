// In-process posting tests: a scratch tree mapped as drive C with the caller's
// directory c:\u, and the reader's records set for a known caller and site.
#pragma once

#include <string>

#include "frame/reader.h"
#include "platform/dos/fault_injection.h"
#include "support/dos_host_tree.h"
#include "support/file_bytes.h"
#include "support/run_reader.h"
#include "support/screen_capture.h"

namespace postingtest {

class PostingTest : public testing::Test {
 protected:
  tptest::DosHostTree t{"posting"};
  void SetUp() override {
    t.dir("u");
    t.dir("news");
    ASSERT_EQ(t.map("C=" + t.root(), "news"), 0);
    Reader& r = reader();
    r.user.loginName = "joe";
    r.user.realName = "Joe Bloggs";
    r.user.userDir = "c:\\u";
    r.user.accessLevel = 100;
    r.site.nodeName = "testnode";
    r.site.organization = "Test Site";
    r.site.timeZone = "MEZ";
    r.site.mailLevel = 0;
    r.site.netmailLevel = 0;
    r.groupDir = "c:\\news";
  }
  void TearDown() override { dos::fault::clear(); }
  std::string read(const std::string& rel) const { return tptest::read_file(t.host(rel)); }
  bool exists(const std::string& rel) const { return ::access(t.host(rel).c_str(), F_OK) == 0; }
};

// Every message box text shown while `body` ran (each box answered by one
// key from `keys`).
inline std::vector<tptest::ScreenShot> run_with_keys(const std::string& keys,
                                                     const std::function<void()>& body) {
  return tptest::capture(keys, body);
}

using tptest::crlf;

}  // namespace postingtest
