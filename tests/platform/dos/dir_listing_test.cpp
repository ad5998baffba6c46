// Directory listing straight from the system, across more than one read.
#include "platform/dos/dir_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dos/drives.h"
#include "support/dos_host_tree.h"

namespace {

using tptest::DosHostTree;

// Long names, so that the entries take several reads of the buffer.
std::string long_name(int i) {
  return std::string(100, 'n') + std::to_string(i);
}

TEST(DirListing, EveryNameOnceAcrossReadsAndNoneOnceClosed) {
  DosHostTree t("dirlist");
  t.dir("big");
  constexpr int kNames = 600;
  for (int i = 0; i < kNames; ++i) t.file("big/" + long_name(i));

  dos::DirListing listing;
  ASSERT_TRUE(listing.open(t.host("big")));
  std::set<std::string> seen;
  std::string_view name;
  int count = 0;
  while (listing.next(name)) {
    seen.insert(std::string(name));
    ++count;
  }
  EXPECT_EQ(count, kNames + 2);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kNames + 2));
  EXPECT_TRUE(seen.count(".") && seen.count(".."));
  EXPECT_TRUE(seen.count(long_name(0)) && seen.count(long_name(kNames - 1)));
  EXPECT_FALSE(listing.next(name));

  listing.close();
  EXPECT_FALSE(listing.next(name));
  EXPECT_FALSE(listing.open(t.host("big/" + long_name(0))));  // a file
  EXPECT_FALSE(listing.open(t.host("missing")));
}

TEST(DirListing, ResolveFindsOtherCaseInABigDirectoryAndKeepsMissingSpelling) {
  DosHostTree t("dirlist-resolve");
  t.dir("big");
  for (int i = 0; i < 600; ++i) t.file("big/" + long_name(i));
  t.file("big/UserTP.Cfg", "x");
  t.file("plain", "x");
  ASSERT_EQ(t.map("C=" + t.root()), 0);

  bool respelled = false;
  EXPECT_EQ(dos::resolve_missing("\\big\\usertp.cfg", respelled), t.host("big/UserTP.Cfg"));
  EXPECT_TRUE(respelled);
  EXPECT_EQ(dos::resolve_missing("\\big\\nothere", respelled), t.host("big/nothere"));
  EXPECT_FALSE(respelled);
  // The parent a file, not a directory: nothing matched below it.
  EXPECT_EQ(dos::resolve_missing("\\plain\\x", respelled), t.host("plain/x"));
  EXPECT_FALSE(respelled);
  // The parent in another case as well.
  EXPECT_EQ(dos::resolve_missing("\\BIG\\USERTP.CFG", respelled), t.host("big/UserTP.Cfg"));
  EXPECT_TRUE(respelled);
}

}  // namespace
