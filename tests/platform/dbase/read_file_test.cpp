// Positioned reads through the shared chunk buffers: whatever the order of
// the reads, across files and reopens, every byte is the file's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbase/chunk_pool.h"
#include "platform/dbase/dbf_read_file.h"
#include "support/run_reader.h"

namespace {

constexpr long kChunk = dbase::ChunkPool::kChunk;

std::string pattern(long size, int seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (long i = 0; i < size; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed * 13 + i / 251) & 0xFF);
  return bytes;
}

void expect_bytes(const dbase::ReadFile& file, const std::string& want, long at, long n) {
  std::string got(static_cast<std::size_t>(n), '\0');
  ASSERT_TRUE(file.read_at(at, got.data(), n)) << at << " " << n;
  ASSERT_EQ(got, want.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n)))
      << at << " " << n;
}

// Writes `bytes` as `path` and opens it.
void write_and_open(dbase::ReadFile& file, const std::string& path, const std::string& bytes) {
  tptest::write_file(path, bytes);
  ASSERT_EQ(file.open(path), 0) << path;
}

TEST(ReadFileTest, ReadsAheadAndSharesBuffersWithoutMixingFiles) {
  std::string dir = tptest::make_scratch_dir("read_file_pool");
  // Sizes that end inside a chunk, so that the read-ahead meets the end.
  const long sizes[] = {9 * kChunk + 1234, 3 * kChunk + 77};
  std::string a = pattern(sizes[0], 1), b = pattern(sizes[1], 2);
  dbase::ReadFile fa, fb;
  ASSERT_NO_FATAL_FAILURE(write_and_open(fa, dir + "/a", a));
  ASSERT_NO_FATAL_FAILURE(write_and_open(fb, dir + "/b", b));

  // In file order, records that straddle chunks, both files in turn; in
  // place when they lie in one chunk, and now and then across two held in
  // slots one after the other.
  int across = 0;
  for (long at = 0; at + 937 <= sizes[0]; at += 937) {
    long inPlace = 0;
    const unsigned char* p = fa.peek_more(at, 937, inPlace);
    if (p != nullptr) {
      ASSERT_GE(inPlace, 937);
      ASSERT_LE(at + inPlace, sizes[0]);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(inPlace)),
                a.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(inPlace)))
          << at;
      across += at / kChunk != (at + 936) / kChunk;
    } else {
      EXPECT_NE(at / kChunk, (at + 936) / kChunk) << at;
    }
    expect_bytes(fa, a, at, 937);
    if (at + 937 <= sizes[1])
      expect_bytes(fb, b, at, 937);
  }
  EXPECT_GT(across, 0);
  // Backwards, jumping, and in place.
  uint32_t seed = 5;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1664525u + 1013904223u;
    long at = static_cast<long>(seed >> 8) % (sizes[0] - 600);
    expect_bytes(fa, a, at, 1 + static_cast<long>(seed % 599));
    const unsigned char* p = fa.peek(at, 512);
    if (p != nullptr)
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 512), a.substr(at, 512)) << at;
    else
      EXPECT_GT(at % kChunk + 512, kChunk) << at;  // only across a chunk's end
  }
  expect_bytes(fa, a, sizes[0] - 1, 1);
  std::string past(2, '\0');
  EXPECT_FALSE(fa.read_at(sizes[0] - 1, past.data(), 2));
  EXPECT_EQ(fa.peek(sizes[0] - 10, 11), nullptr);

  // The file changed and opened again: nothing of the old bytes is kept.
  fa.close();
  std::string c = pattern(sizes[0], 3);
  ASSERT_NO_FATAL_FAILURE(write_and_open(fa, dir + "/a", c));
  for (long at = 0; at + 4000 <= sizes[0]; at += 4000) expect_bytes(fa, c, at, 4000);
  expect_bytes(fb, b, 0, sizes[1]);
}

// Chunks kept while another file streams past in read-aheads, moved from
// chunk to chunk, and dropped with their file's close: every byte is still
// the file's own.
TEST(ReadFileTest, KeptChunksAmongReadAheads) {
  std::string dir = tptest::make_scratch_dir("read_file_keep");
  const long sizes[] = {12 * kChunk + 500, 4 * kChunk + 300};
  std::string a = pattern(sizes[0], 5), b = pattern(sizes[1], 6);
  dbase::ReadFile fa, fb;
  ASSERT_NO_FATAL_FAILURE(write_and_open(fa, dir + "/a", a));
  ASSERT_NO_FATAL_FAILURE(write_and_open(fb, dir + "/b", b));
  auto expect_kept = [](const dbase::ReadFile& f, const std::string& want, long at) {
    const unsigned char* p = f.peek(at, 512, true);
    ASSERT_NE(p, nullptr) << at;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 512), want.substr(at, 512)) << at;
  };
  int step = 0;
  for (long at = 0; at + 937 <= sizes[0]; at += 937, ++step) {
    expect_bytes(fa, a, at, 937);
    // The same chunk of b for a while, then the next, and the one of a
    // being streamed now and then.
    expect_kept(fb, b, (step / 5 % 4) * kChunk + 1024);
    if (step % 7 == 3)
      expect_kept(fa, a, at / kChunk * kChunk);
  }
  fb.close();
  std::string c = pattern(sizes[1], 7);
  ASSERT_NO_FATAL_FAILURE(write_and_open(fb, dir + "/b", c));
  expect_kept(fb, c, 1024);
  dbase::chunk_pool().release_kept();
  for (long at = sizes[0] - 937; at >= 0; at -= 937 * 3) expect_bytes(fa, a, at, 937);
  expect_bytes(fb, c, 0, sizes[1]);
}

// A file cut short after its open (the BBS rewrote it): a read ahead that
// comes up short still gives every chunk that came whole.
TEST(ReadFileTest, ReadAheadOverAFileCutShort) {
  std::string dir = tptest::make_scratch_dir("read_file_cut");
  std::string a = pattern(6 * kChunk, 4);
  dbase::ReadFile f;
  ASSERT_NO_FATAL_FAILURE(write_and_open(f, dir + "/a", a));
  expect_bytes(f, a, 10, 100);
  std::filesystem::resize_file(dir + "/a", static_cast<std::uintmax_t>(2 * kChunk + kChunk / 2));
  expect_bytes(f, a, kChunk + 10, 100);
  std::string buf(100, '\0');
  EXPECT_FALSE(f.read_at(2 * kChunk + 10, buf.data(), 100));
  EXPECT_FALSE(f.read_at(4 * kChunk + 10, buf.data(), 100));
}

}  // namespace
