// Keys from a BBS terminal's connection: every sequence decodes the same
// whether it comes in one read, byte by byte, or split anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/ansi_key_decoder.h"

using namespace std::string_literals;

namespace {

using Keys = std::vector<int>;

constexpr int kUp = 72 << 8, kDown = 80 << 8, kLeft = 75 << 8, kRight = 77 << 8;
constexpr int kHome = 71 << 8, kEnd = 79 << 8, kPgUp = 73 << 8, kPgDn = 81 << 8;
constexpr int kIns = 82 << 8, kDel = 83 << 8, kF1 = 59 << 8;

struct Case {
  std::string bytes;
  Keys keys;
};

// The bytes in reads of the given sizes (the last read takes the rest).
Keys decode_in_reads(const std::string& bytes, const std::vector<size_t>& sizes) {
  kit::AnsiKeyState st;
  Keys keys;
  size_t at = 0;
  for (size_t n : sizes) {
    if (at >= bytes.size())
      break;
    kit::ansi_decode_keys(st, std::string_view(bytes).substr(at, n), keys);
    at += n;
  }
  if (at < bytes.size())
    kit::ansi_decode_keys(st, std::string_view(bytes).substr(at), keys);
  return keys;
}

void expect_every_split(const Case& c) {
  std::string shown;
  for (unsigned char b : c.bytes)
    shown += (b < 32 || b > 126) ? "\\x" + std::to_string(b) : std::string(1, b);
  EXPECT_EQ(decode_in_reads(c.bytes, {}), c.keys) << shown << " in one read";
  EXPECT_EQ(decode_in_reads(c.bytes, std::vector<size_t>(c.bytes.size(), 1)), c.keys)
      << shown << " byte by byte";
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    EXPECT_EQ(decode_in_reads(c.bytes, {cut}), c.keys) << shown << " split at " << cut;
  }
}

TEST(AnsiKeys, SequencesOfBbsTerminalsDecodeHoweverTheyAreSplit) {
  const Case cases[] = {
      {"\033[A\033[B\033[C\033[D", {kUp, kDown, kRight, kLeft}},
      {"\033OA\033OB\033OC\033OD", {kUp, kDown, kRight, kLeft}},
      {"\033[H\033[F\033[1~\033[4~\033[K", {kHome, kEnd, kHome, kEnd, kEnd}},
      {"\033OH\033OF", {kHome, kEnd}},
      {"\033[5~\033[6~\033[V\033[U", {kPgUp, kPgDn, kPgUp, kPgDn}},
      {"\033[2~\033[3~\033[@", {kIns, kDel, kIns}},
      {"\033OP\033OS\033[11~\033[21~", {kF1, 62 << 8, kF1, 68 << 8}},
      {"\033[Z\033[1;5H\033[1;5F", {15 << 8, 119 << 8, 117 << 8}},
      {"a\177b\010", {'a', 8, 'b', 8}},
      // Enter as CR, CR LF, CR NUL, or a lone LF; each one key.
      {"\r", {13}},
      {"\r\n\r\0x"s, {13, 13, 'x'}},
      {"\n\n", {13, 13}},
      {"\r\r\n", {13, 13}},
      // Control keys and the caller's CP437 bytes are keys as they are.
      {"\t\x11\x17\x19", {9, 17, 23, 25}},
      {"\x81\xC9\xFE", {0x81, 0xC9, 0xFE}},
      // Esc followed at once by a key that starts no sequence: both keys.
      {"\033q", {27, 'q'}},
      {"\033\033[A", {27, kUp}},
      // Unknown sequences (also a terminal's reports) are dropped whole.
      {"\033[99~x\033[12;40Ry", {'x', 'y'}},
      {"\033[?1;2c\033Ox", {}},
      // A sequence that never ends is dropped, the typing after it kept.
      {"\033[" + std::string(14, '9') + "xy", {'x', 'y'}},
      // Telnet commands are skipped wherever they fall; IAC IAC is 255.
      {"\xFF\xFB\x01"
       "a\xFF\xFD\x03"
       "b",
       {'a', 'b'}},
      {"\xFF\xFA\x18\x01\xFF\xF0q", {'q'}},
      {"\xFF\xFA\x1F\x00\x50\xFF\xFF\x00\x19\xFF\xF0z"s, {'z'}},
      {"\033[\xFF\xF1"
       "A",
       {kUp}},
      {"\xFF\xFF", {255}},
      {"\xFF\xF1x", {'x'}},
  };
  for (const Case& c : cases) expect_every_split(c);
}

TEST(AnsiKeys, LoneEscIsAKeyOnlyWhenNothingFollowsInTime) {
  kit::AnsiKeyState st;
  Keys keys;
  kit::ansi_decode_keys(st, "\033", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(kit::ansi_esc_waiting(st));
  kit::ansi_decode_timeout(st, keys);
  EXPECT_EQ(keys, Keys{27});
  EXPECT_FALSE(kit::ansi_esc_waiting(st));

  // The wait over, the next bytes are fresh keys.
  kit::ansi_decode_keys(st, "[A", keys);
  EXPECT_EQ(keys, (Keys{27, '[', 'A'}));

  // An unfinished sequence is not a lone Esc: it waits for its end.
  kit::AnsiKeyState partial;
  Keys more;
  kit::ansi_decode_keys(partial, "\033[", more);
  EXPECT_FALSE(kit::ansi_esc_waiting(partial));
  kit::ansi_decode_timeout(partial, more);
  kit::ansi_decode_keys(partial, "6~", more);
  EXPECT_EQ(more, Keys{kPgDn});
}

}  // namespace
