// Drive mapping, start drive, per-drive directories and DOS path resolution.
#include "platform/dos/drives.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dir_search.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/server_drive.h"
#include "support/dos_host_tree.h"

namespace {

using tptest::DosHostTree;

TEST(Drives, MalformedSettingsAreRefusedWithOneLine) {
  DosHostTree t("drv-bad");
  // Each row breaks a rule of the setting: a single letter, an equals sign, an absolute path, no
  // empty entry and no letter given twice. C=/tmp;c=/tmp fails because letters are compared
  // without regard to case.
  const char* bad[] = {"",       ";",       "C",     "C:/x",          "C=",       "C=relative",
                       "1=/tmp", "CC=/tmp", "=/tmp", "C=/tmp;c=/tmp", "C=/tmp;D", "C=/tmp;;X=y"};
  for (const char* setting : bad) {
    ::setenv("TIDEPOOL_DRIVES", setting, 1);
    std::string err;
    EXPECT_EQ(dos::init_drives(err), -1) << setting;
    EXPECT_FALSE(err.empty()) << setting;
    EXPECT_EQ(err.find('\n'), std::string::npos) << setting;
  }
}

TEST(Drives, UnsetMeansHostRootOnC) {
  DosHostTree t("drv-unset");
  ::unsetenv("TIDEPOOL_DRIVES");
  // With no setting the start directory is wherever the process stands, so the test moves there
  // itself and x resolves below the tree.
  ASSERT_EQ(::chdir(t.root().c_str()), 0);
  std::string err;
  ASSERT_EQ(dos::init_drives(err), 0);
  // The count is the highest mapped drive number plus one, not the number of mapped drives: C is
  // number 2, so C alone gives 3.
  EXPECT_EQ(dos::drive_count(), 3);
  EXPECT_EQ(dos::current_drive(), 2);
  EXPECT_EQ(dos::resolve("\\etc"), "/etc");
  EXPECT_EQ(dos::resolve("x"), t.root() + "/x");
}

TEST(Drives, StartDriveFromHostDirectoryLongestRootWins) {
  DosHostTree t("drv-start");
  t.dir("News");
  t.dir("News/Comp");
  t.dir("User");
  // News/Comp lies below both roots, as \News\Comp on C and as \Comp on D. D has the longer root
  // and gets the start directory. The lower-case letter and the trailing slash must make no
  // difference.
  const std::string map = "c=" + t.root() + ";D=" + t.host("News") + "/";
  ASSERT_EQ(t.map(map, "News/Comp"), 0);
  EXPECT_EQ(dos::drive_count(), 4);
  EXPECT_EQ(dos::current_drive(), 3);
  EXPECT_EQ(dos::current_dir(), "\\Comp");
  // Only the drive that is chosen takes over the start directory; the other one begins at its
  // root.
  EXPECT_EQ(dos::current_dir(2), "\\");

  ASSERT_EQ(t.map(map, "User"), 0);
  EXPECT_EQ(dos::current_drive(), 2);
  EXPECT_EQ(dos::current_dir(), "\\User");

  // Outside every root: the first mapped drive at its root, host cwd moved.
  ASSERT_EQ(t.map("E=" + t.host("User") + ";D=" + t.host("News"), ""), 0);
  // E stands first in the setting, yet D is chosen: first means lowest letter, not order of
  // writing.
  EXPECT_EQ(dos::current_drive(), 3);
  EXPECT_EQ(dos::current_dir(), "\\");
  EXPECT_EQ(DosHostTree::cwd(), t.host("News"));
}

// A root is taken as the host resolves it: through links and "..", also
// when its spelling looks like a prefix of the working directory.
TEST(Drives, RootsAreResolvedThroughLinksAndDotDot) {
  DosHostTree t("drv-roots");
  t.dir("News");
  t.dir("News/Comp");
  ASSERT_EQ(::symlink("News", t.host("Link").c_str()), 0);
  ASSERT_EQ(::symlink("News/Comp", t.host("Deep").c_str()), 0);
  // The second column is the same host directory, News/Comp, as seen from each root. Deep links to
  // News/Comp, so the host takes Deep/.. as News; cutting ".." off the text would leave the tree's
  // root and give \News\Comp instead.
  struct Case {
    std::string root;
    const char* dir;
  } cases[] = {
      {t.host("Link"), "\\Comp"},         {t.host("Link") + "/", "\\Comp"},
      {t.host("Deep") + "/..", "\\Comp"}, {t.host("News/Comp") + "/..", "\\Comp"},
      {t.host("./News//"), "\\Comp"},     {t.root(), "\\News\\Comp"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(t.map("C=" + c.root, "News/Comp"), 0) << c.root;
    EXPECT_EQ(dos::current_drive(), 2) << c.root;
    EXPECT_EQ(dos::current_dir(), c.dir) << c.root;
    EXPECT_EQ(dos::resolve("x"), t.host("News/Comp/x")) << c.root;
  }
}

TEST(Drives, SelectDriveReportsCountAndMissingDrives) {
  DosHostTree t("drv-select");
  t.dir("c");
  t.dir("e");
  ASSERT_EQ(t.map("C=" + t.host("c") + ";E=" + t.host("e"), "c"), 0);
  // The answer is the drive count, not a success flag: E is number 4, so every call here returns
  // 5. Whether the switch took place shows only in current_drive and the host's working directory.
  EXPECT_EQ(dos::select_drive(4), 5);
  EXPECT_EQ(dos::current_drive(), 4);
  EXPECT_EQ(DosHostTree::cwd(), t.host("e"));
  // Drive number equal to the count: missing, nothing changes.
  EXPECT_EQ(dos::select_drive(5), 5);
  EXPECT_EQ(dos::current_drive(), 4);
  // Below the count but not mapped: DOS answers the count, the drive stays.
  EXPECT_EQ(dos::select_drive(3), 5);
  EXPECT_EQ(dos::current_drive(), 4);
  EXPECT_EQ(dos::select_drive(2), 5);
  EXPECT_EQ(DosHostTree::cwd(), t.host("c"));
}

TEST(Drives, ResolveMatchesCaseAndKeepsMissingSpelling) {
  DosHostTree t("drv-resolve");
  t.dir("News");
  t.dir("News/Comp");
  t.file("News/Comp/Join");
  t.dir("d");
  t.dir("d/Sub");
  ASSERT_EQ(t.map("C=" + t.root() + ";d=" + t.host("d"), ""), 0);
  // The relative rows below start from this directory, which is kept as News although it was asked
  // for as NEWS. D is left at its root, where D:sub begins.
  ASSERT_EQ(dos::change_dir("\\NEWS"), 0);
  const std::string r = t.root();
  // Each component is matched against the disk in turn. Where one is missing, it and what follows
  // keep the spelling given, as in \missing\comp\JOIN. Surplus ".." stops at the drive's root, an
  // empty path or a bare drive means that drive's current directory, and an unmapped or invalid
  // drive gives an empty string.
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"\\news\\comp\\join", r + "/News/Comp/Join"},
      // Exact below a corrected directory, corrected below an exact one.
      {"\\news\\Comp\\Join", r + "/News/Comp/Join"},
      {"\\News\\Comp\\JOIN", r + "/News/Comp/Join"},
      {"\\News\\Comp\\none", r + "/News/Comp/none"},
      {"\\NEWS\\COMP\\none", r + "/News/Comp/none"},
      {"C:/NEWS/COMP/JOIN", r + "/News/Comp/Join"},
      {"comp\\join.NEW", r + "/News/Comp/join.NEW"},
      {"comp\\..\\.\\Comp", r + "/News/Comp"},
      {"..\\..\\..\\news", r + "/News"},
      {"\\missing\\comp\\JOIN", r + "/missing/comp/JOIN"},
      {"TMP1.$$$", r + "/News/TMP1.$$$"},
      {"", r + "/News"},
      {"c:", r + "/News"},
      {"D:sub", r + "/d/Sub"},
      {"d:\\SUB\\x", r + "/d/Sub/x"},
      {"q:\\x", ""},
      {"1:\\x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::resolve(c.dos), c.host) << c.dos;
}

TEST(Drives, ChangeDirPerDriveAndHostCwd) {
  DosHostTree t("drv-chdir");
  t.dir("c");
  t.dir("c/Users");
  t.dir("c/Users/Guest");
  t.file("c/plain");
  t.dir("d");
  t.dir("d/Spool");
  ASSERT_EQ(t.map("C=" + t.host("c") + ";D=" + t.host("d"), "c"), 0);

  EXPECT_EQ(dos::change_dir("users\\guest"), 0);
  // The directory is remembered as spelled on disk, not as typed.
  EXPECT_EQ(dos::current_dir(), "\\Users\\Guest");
  EXPECT_EQ(DosHostTree::cwd(), t.host("c/Users/Guest"));

  // Another drive's directory changes without moving the host cwd.
  EXPECT_EQ(dos::change_dir("D:\\SPOOL"), 0);
  EXPECT_EQ(dos::current_drive(), 2);
  EXPECT_EQ(dos::current_dir(3), "\\Spool");
  EXPECT_EQ(DosHostTree::cwd(), t.host("c/Users/Guest"));
  dos::select_drive(3);
  EXPECT_EQ(DosHostTree::cwd(), t.host("d/Spool"));
  dos::select_drive(2);
  EXPECT_EQ(DosHostTree::cwd(), t.host("c/Users/Guest"));

  // A failed change leaves everything as it was: ..\..\nope must not climb the two levels before
  // failing. The empty path is refused here, though resolve takes it as the current directory.
  for (const char* bad : {"\\nowhere", "\\plain", "X:\\", "", "..\\..\\nope"}) {
    EXPECT_EQ(dos::change_dir(bad), -1) << bad;
  }
  EXPECT_EQ(dos::current_dir(), "\\Users\\Guest");
  // Four steps up from a directory two levels deep end at the root and count as success.
  EXPECT_EQ(dos::change_dir("..\\..\\..\\.."), 0);
  EXPECT_EQ(dos::current_dir(), "\\");
  EXPECT_EQ(DosHostTree::cwd(), t.host("c"));
}

// A plain name opens in the current directory of the current drive as it
// stands at each open, whatever was opened before.
TEST(Drives, PlainNamesFollowEveryChangeOfDirectoryAndDrive) {
  DosHostTree t("drv-plain");
  for (const char* dir : {"c", "c/A", "c/B", "d", "e"}) t.dir(dir);
  t.file("c/A/x", "ca");
  t.file("c/B/x", "cb");
  t.file("c/x", "c");
  t.file("d/x", "d");
  t.file("e/x", "e");
  // Opens x afresh on every call, so that nothing is carried over in a File object. A failed open
  // or read gives "-", which none of the files contains.
  auto read_x = [] {
    dos::File f;
    char buf[8];
    long n = f.open("x", "rb") == 0 ? f.read(buf, sizeof buf) : -1;
    return n < 0 ? std::string("-") : std::string(buf, static_cast<std::size_t>(n));
  };
  ASSERT_EQ(t.map("C=" + t.host("c") + ";D=" + t.host("d"), "c"), 0);
  EXPECT_EQ(read_x(), "c");
  ASSERT_EQ(dos::change_dir("A"), 0);
  EXPECT_EQ(read_x(), "ca");
  ASSERT_EQ(dos::change_dir("..\\B"), 0);
  EXPECT_EQ(read_x(), "cb");
  // The directory made anew beneath the reader: its new file, by full
  // resolution.
  ASSERT_EQ(::unlink(t.host("c/B/x").c_str()), 0);
  ASSERT_EQ(::rmdir(t.host("c/B").c_str()), 0);
  t.dir("c/B");
  t.file("c/B/x", "new");
  // The process still stands in the removed directory, where a host open of x finds nothing. The
  // new file is reached only by looking the directory up again by its path.
  EXPECT_EQ(read_x(), "new");
  dos::select_drive(3);
  EXPECT_EQ(read_x(), "d");
  dos::select_drive(2);
  EXPECT_EQ(read_x(), "new");
  // A new mapping replaces the old one entirely: C now has another root, and no directory noted
  // for the former C may be used.
  ASSERT_EQ(t.map("C=" + t.host("e"), "e"), 0);
  EXPECT_EQ(read_x(), "e");
}

// Only names in the current directory open directly: "." and ".." and
// anything with a drive or a separator are left to full resolution, even
// where the host would take them.
TEST(Drives, PlainOpenTakesOnlyPlainNames) {
  DosHostTree t("drv-plainname");
  t.dir("g");
  // The host accepts a backslash and a colon in file names, so a\b and c:x really exist here.
  // Their refusal below must therefore come from the check of the name and not from a missing
  // file.
  for (const char* name : {"...", ".x", "x.", "a\\b", "c:x"}) t.file(std::string("g/") + name, "1");
  ASSERT_EQ(t.map("C=" + t.root(), "g"), 0);
  // The host would open "." read-only as a directory, so only the name check can refuse it. Three
  // dots, a leading dot and a trailing dot are ordinary names and pass.
  const std::pair<const char*, bool> cases[] = {
      {"...", true}, {".x", true}, {"x.", true},    {".", false},
      {"..", false}, {"", false},  {"a\\b", false}, {"c:x", false},
  };
  for (const auto& [name, opens] : cases) {
    int fd = dos::open_plain(name, O_RDONLY);
    EXPECT_EQ(fd >= 0, opens) << name;
    if (fd >= 0)
      ::close(fd);
  }
}

}  // namespace

namespace {

// Filled by note, which the server drive calls through set_server_notice; the test counts the
// entries to see when the user is told something.
std::vector<std::string> notices;
void note(const std::string& text) {
  notices.push_back(text);
}

// A loopback port that nothing listens on.
int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one and getsockname reads it back. The socket never
  // listens and is closed again, so a connection to that port is refused at once instead of
  // waiting for a timeout.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST(Drives, ServerDrivesAreMappedAndTheirFailureShownOnce) {
  DosHostTree t("drv-server");
  // In order: no host, a login written into the address, the letter N twice in different case, and
  // TLS from the start together with an upgrade to TLS.
  const char* bad[] = {"C=/tmp;N=nntp://", "C=/tmp;N=nntp://reader:pw@host",
                       "C=/tmp;N=nntp://host;n=/tmp", "C=/tmp;N=nntps://host?starttls"};
  for (const char* setting : bad) {
    ::setenv("TIDEPOOL_DRIVES", setting, 1);
    std::string err;
    EXPECT_EQ(dos::init_drives(err), -1) << setting;
    EXPECT_FALSE(err.empty()) << setting;
    // The message may be shown to the user, so the password from the second row must not be quoted
    // in it.
    EXPECT_EQ(err.find("pw"), std::string::npos) << err;
  }

  int port = closed_port();
  ASSERT_EQ(t.map("C=" + t.root() + ";N=nntp://127.0.0.1:" + std::to_string(port)), 0);
  // The cache is placed below C's root, which is why the host directory checked further down
  // starts with the tree's root and /NNTP.
  dos::set_server_cache_parent("C:\\");
  dos::set_server_notice(note);
  notices.clear();
  // N is number 13, hence a count of 14, with the letters between C and N unmapped.
  EXPECT_EQ(dos::drive_count(), 14);
  EXPECT_EQ(dos::current_drive(), 2);
  // The drive's root needs no server; the host stands in its cache.
  EXPECT_EQ(dos::select_drive(13), 14);
  EXPECT_EQ(dos::current_dir(), "\\");
  // rfind with position 0 tests for a prefix only; what follows NNTP in the cache path is left
  // open.
  EXPECT_EQ(DosHostTree::cwd().rfind(t.root() + "/NNTP", 0), 0u) << DosHostTree::cwd();
  EXPECT_TRUE(notices.empty());

  // A group: the server cannot be reached, which is told once per asking.
  EXPECT_EQ(dos::change_dir("\\tp\\test"), -1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0],
            "127.0.0.1:" + std::to_string(port) + ": cannot connect: Connection refused");
  std::vector<std::string> names;
  // A second request for the group tries the server again and adds a second notice. The checks for
  // a single article that follow fail as well but add none, so the count stays at 2.
  EXPECT_EQ(dos::find_files("N:\\tp\\test\\*.", names), -1);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_FALSE(dos::file_exists("N:\\tp\\test\\12"));
  dos::File article;
  EXPECT_EQ(article.open("N:\\tp\\test\\12", "rb"), -1);
  EXPECT_EQ(notices.size(), 2u);
  dos::set_server_notice(nullptr);
  // Takes the host's working directory out of the server cache and back to C.
  EXPECT_EQ(dos::select_drive(2), 14);
}

}  // namespace
