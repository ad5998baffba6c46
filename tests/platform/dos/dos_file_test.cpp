// Text and binary files: line ends, Ctrl-Z, disk offsets, exclusive create,
// injected disk faults and the single-file services.
#include "platform/dos/dos_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_search.h"
#include "platform/dos/fault_injection.h"
#include "support/dos_host_tree.h"
#include "support/fault_guard.h"

namespace {

using tptest::DosHostTree;
using tptest::read_file;

class DosFileTest : public ::testing::Test {
 protected:
  DosFileTest() : t("file") {
    t.dir("User");
    EXPECT_EQ(t.map("C=" + t.root(), "User"), 0);
  }
  DosHostTree t;
};

TEST_F(DosFileTest, TextWriteTurnsLineFeedsIntoCrLf) {
  dos::File f;
  ASSERT_EQ(f.open("join", "w"), 0);
  EXPECT_EQ(f.write("comp.misc 12\nrec.x 0\n"), 21);
  EXPECT_EQ(f.tell(), 23);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(read_file(t.host("User/join")), "comp.misc 12\r\nrec.x 0\r\n");

  ASSERT_EQ(f.open("JOIN", "ab"), 0);
  EXPECT_EQ(f.write("raw\n"), 4);
  f.close();
  EXPECT_EQ(read_file(t.host("User/join")), "comp.misc 12\r\nrec.x 0\r\nraw\n");
}

TEST_F(DosFileTest, TextReadLinesCtrlZAndDiskOffsets) {
  t.file("User/art",
         "one\r\nlo\rne\r\nbare\nend\x1a"
         "after\r\n");
  dos::File f;
  ASSERT_EQ(f.open("ART", "r"), 0);
  char buf[300];
  struct Step {
    const char* line;
    long tell;
  } steps[] = {{"one\n", 5}, {"lo\rne\n", 12}, {"bare\n", 17}, {"end", 20}};
  for (const auto& s : steps) {
    ASSERT_TRUE(f.gets(buf, sizeof buf)) << s.line;
    EXPECT_STREQ(buf, s.line);
    EXPECT_EQ(f.tell(), s.tell) << s.line;
  }
  EXPECT_FALSE(f.gets(buf, sizeof buf));
  EXPECT_TRUE(f.eof());
  EXPECT_EQ(f.read(buf, 10), 0);

  // A noted offset is a disk offset: seeking there continues the lines.
  ASSERT_EQ(f.seek(5), 0);
  ASSERT_TRUE(f.gets(buf, sizeof buf));
  EXPECT_STREQ(buf, "lo\rne\n");
  ASSERT_EQ(f.seek(0), 0);
  EXPECT_EQ(f.read(buf, sizeof buf), 18);
  EXPECT_EQ(std::string(buf, 18), "one\nlo\rne\nbare\nend");
  EXPECT_EQ(f.length(), 28);
  EXPECT_EQ(f.seek(-1), -1);

  // Binary mode sees every byte.
  dos::File b;
  ASSERT_EQ(b.open("art", "rb"), 0);
  EXPECT_EQ(b.read(buf, sizeof buf), 28);
  ASSERT_EQ(b.seek(20), 0);
  ASSERT_TRUE(b.gets(buf, sizeof buf));
  EXPECT_STREQ(buf,
               "\x1a"
               "after\r\n");
}

// Reads come through a buffer of some KB: a CR LF split by its edge, a lone
// CR at its edge and a Ctrl-Z in a later fill read as in one piece, whatever
// the size of the reads.
TEST_F(DosFileTest, TextReadsAgreeAcrossBufferEdges) {
  std::string disk;
  std::string text;
  auto put = [&](const std::string& d, const std::string& want) {
    disk += d;
    text += want;
  };
  for (int edge : {4096, 8192, 16384}) {
    while (static_cast<int>(disk.size()) < edge - 1) put("x", "x");
    put("\r\n", "\n");
    while (static_cast<int>(disk.size()) < edge * 2 - 1 - edge / 2) put("y", "y");
    put("\r", "\r");
    put("z\r\n", "z\n");
  }
  // Lines longer than the buffer, a CR LF and a lone CR at the edge of
  // their first piece.
  put(std::string(8191, 'w') + "\r\n", std::string(8191, 'w') + "\n");
  put(std::string(8191, 'v') + "\rq\n", std::string(8191, 'v') + "\rq\n");
  put(std::string(20000, 'u') + "\r\n", std::string(20000, 'u') + "\n");
  put("end", "end");
  disk +=
      "\x1a"
      "after\r\n";
  t.file("User/big", disk);
  for (long chunk : {1L, 7L, 4096L, 8191L, 8192L, 100000L}) {
    dos::File f;
    ASSERT_EQ(f.open("BIG", "r"), 0);
    std::string got;
    std::vector<char> buf(static_cast<std::size_t>(chunk));
    long n;
    while ((n = f.read(buf.data(), chunk)) > 0) got.append(buf.data(), static_cast<std::size_t>(n));
    EXPECT_EQ(got, text) << chunk;
    EXPECT_EQ(f.tell(), static_cast<long>(disk.size()) - 8) << chunk;
  }
  dos::File f;
  ASSERT_EQ(f.open("big", "r"), 0);
  std::string got;
  char line[300];
  while (f.gets(line, sizeof line)) got += line;
  EXPECT_EQ(got, text);
  EXPECT_EQ(f.open_length(), static_cast<long>(disk.size()));

  // Lines in place: each piece but the last of a line ends in its LF and
  // only a line longer than the buffer comes in more than one.
  ASSERT_EQ(f.open("big", "r"), 0);
  got.clear();
  std::string_view piece;
  int cut = 0;
  while (!(piece = f.read_line_in_place()).empty()) {
    if (piece.back() != '\n' && got.size() + piece.size() < text.size()) {
      EXPECT_GE(piece.size(), static_cast<std::size_t>(dos::File::kReadBuffer - 1)) << got.size();
      ++cut;
    }
    got += piece;
  }
  EXPECT_EQ(got, text);
  EXPECT_GE(cut, 4);
  EXPECT_EQ(f.tell(), static_cast<long>(disk.size()) - 8);
  EXPECT_TRUE(f.read_line_in_place().empty());
  // Binary mode has no lines to give.
  ASSERT_EQ(f.open("big", "rb"), 0);
  EXPECT_TRUE(f.read_line_in_place().empty());
}

TEST_F(DosFileTest, ReadInPlaceGivesTheBytesOnDisk) {
  std::string disk;
  for (int i = 0; disk.size() < 40000; ++i) disk += "line " + std::to_string(i) + "\r\n\x1a";
  t.file("User/raw", disk);
  dos::File f;
  ASSERT_EQ(f.open("RAW", "rb"), 0);
  // Pieces of every size, one after another and after an ordinary read,
  // end to end: the bytes as they are, positions on disk.
  std::string got;
  char head[10];
  ASSERT_EQ(f.read(head, 10), 10);
  got.append(head, 10);
  for (long n : {1L, 4095L, 100000L, 8192L, 3L}) {
    std::string_view piece = f.read_in_place(n);
    EXPECT_EQ(piece.size(), static_cast<std::size_t>(std::min(n, dos::File::kReadBuffer))) << n;
    got += piece;
    EXPECT_EQ(f.tell(), static_cast<long>(got.size())) << n;
  }
  while (true) {
    std::string_view piece = f.read_in_place(5000);
    if (piece.empty())
      break;
    got += piece;
  }
  EXPECT_EQ(got, disk);
  EXPECT_TRUE(f.eof());

  // Text mode has no bytes in place to give.
  ASSERT_EQ(f.open("raw", "r"), 0);
  EXPECT_TRUE(f.read_in_place(100).empty());
  f.close();
  EXPECT_TRUE(f.read_in_place(100).empty());
}

TEST_F(DosFileTest, OpenStartGivesWhatOpenAndReadInPlaceGive) {
  std::string disk;
  for (int i = 0; disk.size() < 9000; ++i) disk += "line " + std::to_string(i) + "\r\n\x1a";
  t.file("User/Raw", disk);
  t.file("User/short", "Subject: s\r\n");
  t.dir("User/sub");
  tptest::FaultGuard faults;
  dos::File f;
  std::string_view bytes;
  // Any case, the bytes as on disk, the rest still to read after them.
  ASSERT_EQ(f.open_start("raw", 8192, bytes), 0);
  EXPECT_EQ(bytes, std::string_view(disk).substr(0, 8192));
  EXPECT_EQ(f.open_length(), static_cast<long>(disk.size()));
  EXPECT_EQ(f.tell(), 8192);
  EXPECT_FALSE(f.eof());
  EXPECT_EQ(f.read_in_place(5000), std::string_view(disk).substr(8192));
  ASSERT_EQ(f.open_start("SHORT", 8192, bytes), 0);
  EXPECT_EQ(bytes, "Subject: s\r\n");
  EXPECT_TRUE(f.eof());
  // Missing, not a file, an injected fault: not open, nothing read.
  for (const char* name : {"gone", "sub", "raw"}) {
    if (std::string_view(name) == "raw")
      dos::fault::fail_opens(1, "RAW");
    bytes = "stale";
    EXPECT_EQ(f.open_start(name, 8192, bytes), -1) << name;
    EXPECT_TRUE(bytes.empty()) << name;
    EXPECT_FALSE(f.is_open()) << name;
  }
  EXPECT_EQ(f.open_start("raw", 100, bytes), 0);
  EXPECT_EQ(bytes, std::string_view(disk).substr(0, 100));
}

TEST_F(DosFileTest, GetsSplitsLongLinesAndKeepsTrailingCr) {
  t.file("User/long", "abcdef\r\nxy\r");
  dos::File f;
  ASSERT_EQ(f.open("long", "r"), 0);
  char buf[4];
  const char* want[] = {"abc", "def", "\n", "xy\r"};
  for (const char* w : want) {
    ASSERT_TRUE(f.gets(buf, sizeof buf));
    EXPECT_STREQ(buf, w);
  }
  EXPECT_FALSE(f.gets(buf, sizeof buf));
}

TEST_F(DosFileTest, ReadWriteModeSwitchesDirection) {
  t.file("User/rw", "ab\r\ncd\r\n");
  dos::File f;
  ASSERT_EQ(f.open("rw", "r+"), 0);
  char buf[16];
  ASSERT_TRUE(f.gets(buf, sizeof buf));
  EXPECT_EQ(f.write("X\n"), 2);
  ASSERT_EQ(f.seek(0), 0);
  ASSERT_TRUE(f.gets(buf, sizeof buf));
  ASSERT_TRUE(f.gets(buf, sizeof buf));
  EXPECT_STREQ(buf, "X\n");
  EXPECT_EQ(f.truncate(4), 0);
  EXPECT_EQ(f.length(), 4);
  f.close();
  EXPECT_EQ(read_file(t.host("User/rw")), "ab\r\n");
}

TEST_F(DosFileTest, ExclusiveCreateNeverReusesAName) {
  t.file("User/taken", "keep");
  t.file("target", "secret");
  ASSERT_EQ(::symlink(t.host("target").c_str(), t.host("User/link").c_str()), 0);
  ASSERT_EQ(::symlink(t.host("nothing").c_str(), t.host("User/dangling").c_str()), 0);
  for (const char* mode : {"wx", "wbx", "w+x"}) {
    dos::File f;
    EXPECT_EQ(f.open("TAKEN", mode), -1) << mode;
    EXPECT_EQ(f.open("link", mode), -1) << mode;
    EXPECT_EQ(f.open("dangling", mode), -1) << mode;
  }
  EXPECT_EQ(read_file(t.host("User/taken")), "keep");
  EXPECT_EQ(read_file(t.host("target")), "secret");
  EXPECT_FALSE(dos::file_exists("\\nothing"));

  dos::File f;
  ASSERT_EQ(f.open("Fresh.$$$", "wx"), 0);
  EXPECT_EQ(f.write("new\n"), 4);
  f.close();
  EXPECT_EQ(read_file(t.host("User/Fresh.$$$")), "new\r\n");
}

TEST_F(DosFileTest, OpenRefusals) {
  t.dir("User/Sub");
  dos::File f;
  EXPECT_EQ(f.open("missing", "r"), -1);
  EXPECT_EQ(f.open("Sub", "r"), -1);
  EXPECT_EQ(f.open("x", "q"), -1);
  EXPECT_EQ(f.open("x", "rz"), -1);
  EXPECT_EQ(f.open("Q:\\x", "w"), -1);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.write("x"), -1);
  EXPECT_EQ(f.read(nullptr, 1), -1);
}

// Paths of several components open the file resolution names, relative
// ones from the current directory, whether or not their spelling matches.
TEST_F(DosFileTest, OpensFollowResolution) {
  t.dir("a");
  t.file("a/x", "root a");
  t.dir("User/a");
  t.file("User/a/x", "user a");
  t.file("User/a/Mixed", "mixed");
  struct Case {
    const char* dos;
    const char* data;
  } cases[] = {
      {"a\\x", "user a"},        {"A\\X", "user a"},    {".\\a\\x", "user a"},
      {"..\\a\\x", "root a"},    {"\\A\\x", "root a"},  {"C:\\user\\a\\x", "user a"},
      {"a\\..\\a\\x", "user a"}, {"a\\mixed", "mixed"}, {"\\User\\A\\MIXED", "mixed"},
  };
  for (const auto& c : cases) {
    dos::File f;
    ASSERT_EQ(f.open(c.dos, "rb"), 0) << c.dos;
    char buf[16] = {};
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(f.read(buf, sizeof buf))), c.data) << c.dos;
  }
  // Missing in any spelling, as the host says.
  for (const char* dos : {"a\\missing", "A\\MISSING", "b\\x", "C:\\USER\\b\\x"}) {
    dos::File f;
    errno = 0;
    EXPECT_EQ(f.open(dos, "r"), -1) << dos;
    EXPECT_EQ(errno, ENOENT) << dos;
  }
}

TEST_F(DosFileTest, InjectedFaults) {
  dos::File f;
  ASSERT_EQ(f.open("full", "w"), 0);
  dos::fault::fail_writes(1);
  EXPECT_EQ(f.write("lost\n"), -1);
  EXPECT_TRUE(f.error());
  EXPECT_EQ(f.write("ok\n"), 3);
  dos::fault::disk_full_after(3);
  EXPECT_EQ(f.write("hello"), -1);
  EXPECT_EQ(f.write("x"), -1);
  f.close();
  EXPECT_EQ(read_file(t.host("User/full")), "ok\r\nhel");

  dos::fault::clear();
  dos::fault::fail_opens(1, "join.new");
  EXPECT_EQ(f.open("join", "w"), 0);
  EXPECT_EQ(f.open("JOIN.NEW", "w"), -1);
  EXPECT_EQ(f.open("JOIN.NEW", "w"), 0);
  f.close();

  dos::fault::fail_renames(1);
  EXPECT_EQ(dos::rename_file("join.NEW", "join"), -1);
  dos::fault::fail_removes(1);
  EXPECT_EQ(dos::remove_file("join.NEW"), -1);
  EXPECT_TRUE(dos::file_exists("join.new"));

  // A close fault by path hits only files of that path opened after it was
  // set, after the closes it skips.
  dos::File other;
  ASSERT_EQ(other.open("sub", "w"), 0);
  dos::fault::fail_closes(1, "SUB", 1);
  for (bool fails : {false, true, false}) {
    dos::File unrelated;
    ASSERT_EQ(unrelated.open("join", "r"), 0);
    ASSERT_EQ(f.open("sub", "a"), 0);
    EXPECT_EQ(unrelated.close(), 0);
    EXPECT_EQ(f.close(), fails ? -1 : 0);
  }
  EXPECT_EQ(other.close(), 0);
}

TEST_F(DosFileTest, SingleFileServices) {
  t.file("User/join", "old");
  t.file("User/join.NEW", "newer");
  t.dir("User/Dir");
  EXPECT_EQ(dos::file_length("JOIN.new"), 5);
  EXPECT_EQ(dos::file_length("Dir"), -1);
  EXPECT_EQ(dos::file_length("none"), -1);
  EXPECT_TRUE(dos::file_exists("Dir"));

  EXPECT_EQ(dos::rename_file("join.new", "JOIN"), 0);
  EXPECT_EQ(read_file(t.host("User/join")), "newer");
  EXPECT_FALSE(dos::file_exists("join.NEW"));

  EXPECT_EQ(dos::remove_file("Join"), 0);
  EXPECT_EQ(dos::remove_file("Join"), -1);
  EXPECT_EQ(dos::remove_file("Dir"), -1);

  std::string a = dos::temp_name();
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.find_first_of("\\/"), std::string::npos);
  EXPECT_TRUE(dos::pattern_matches("TP*.$$$", a)) << a;
  t.file("User/" + a);
  std::string b = dos::temp_name();
  EXPECT_NE(a, b);
  EXPECT_FALSE(dos::file_exists(b));
}

}  // namespace
