// yEnc and MIME attachments in our decoder: parts in any order, escapes and
// long lines, each fault named, and the program writing nothing on a fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/run_reader.h"
#include "uu/crc32.h"
#include "uu/yenc_assembler.h"
#include "uu/yenc_scanner.h"

namespace fs = std::filesystem;

namespace {

// Every byte value, so that each escape occurs.
std::string sample_bytes(std::size_t n) {
  // Positions 0 to 255 hold their own index and later ones seeded random bytes, so a sample covers
  // every value only from 256 bytes up. Each call restarts the generator and so returns the same
  // data.
  std::mt19937 gen(29);
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i < 256 ? i : gen() & 0xff);
  return s;
}

// yEnc data lines as common encoders write them: NUL, LF, CR and "=" always
// escaped, a tab, blank or dot at a line's start too.
std::string encode_lines(const std::string& data, std::size_t lineLength) {
  // The line start is known by line being empty, which decides whether a tab, blank or dot is
  // escaped. Empty data gives no lines.
  std::string out, line;
  for (char ch : data) {
    // The inner cast matters where char is signed; the outer one wraps the sum at 256, so byte 214
    // becomes 0 and needs an escape.
    auto e = static_cast<unsigned char>(static_cast<unsigned char>(ch) + 42);
    bool critical = e == 0 || e == '\n' || e == '\r' || e == '=' ||
                    (line.empty() && (e == '\t' || e == ' ' || e == '.'));
    if (critical) {
      line += '=';
      // Byte 19 becomes 61, which is "=", and is written as "=" followed by 61 + 64 = 125, "}".
      e = static_cast<unsigned char>(e + 64);
    }
    line += static_cast<char>(e);
    // The length is checked after a whole byte is written, so an escape pair is never split and a
    // line can run one over: at 128, an escape after 127 characters makes 129.
    if (line.size() >= lineLength) {
      out += line + "\r\n";
      line.clear();
    }
  }
  if (!line.empty())
    out += line + "\r\n";
  return out;
}

// Parts count from 1, so the defaults of 0 leave every checksum right.
struct PartFault {
  int badPcrcPart = 0;  // this part's pcrc32 is off by one
  uint32_t crcXor = 0;  // the whole file's crc32, changed
};

// Article texts of the parts, the way a poster's client sends them.
std::vector<std::string> yenc_parts(const std::string& data, const std::string& name, int count,
                                    std::size_t lineLength, PartFault fault = {}) {
  std::vector<std::string> parts;
  // Rounded up, so that count parts always cover the data: 50000 bytes in 3 parts give 16667,
  // 16667 and 16666. count must be at least 1.
  std::size_t step = (data.size() + count - 1) / count;
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", uu::crc32_of(data) ^ fault.crcXor);
  for (int k = 1; k <= count; ++k) {
    std::size_t begin = (k - 1) * step;
    // substr shortens the last chunk to what is left.
    std::string chunk = data.substr(begin, step);
    char pcrc[16];
    std::snprintf(pcrc, sizeof pcrc, "%08x",
                  uu::crc32_of(chunk) ^ (k == fault.badPcrcPart ? 1u : 0u));
    // =ypart counts bytes from 1 and includes the end: part 2 of 30000 bytes in 3 parts says
    // begin=10001 end=20000. Each part also carries the CRC of the whole file.
    parts.push_back("From: poster@example.org\r\nSubject: " + name + " (" + std::to_string(k) +
                    "/" + std::to_string(count) + ")\r\n\r\n=ybegin part=" + std::to_string(k) +
                    " total=" + std::to_string(count) + " line=" + std::to_string(lineLength) +
                    " size=" + std::to_string(data.size()) + " name=" + name +
                    "\r\n=ypart begin=" + std::to_string(begin + 1) +
                    " end=" + std::to_string(begin + chunk.size()) + "\r\n" +
                    encode_lines(chunk, lineLength) + "=yend size=" + std::to_string(chunk.size()) +
                    " part=" + std::to_string(k) + " pcrc32=" + pcrc + " crc32=" + crc + "\r\n");
  }
  return parts;
}

// The pieces of all texts go into one list in the order given, so assemble_yenc has to put them in
// order itself. The tests expect 0 on success and -1 with a message on a fault; the notes are
// dropped.
int assemble_texts(const std::vector<std::string>& texts, uu::Binary& out, std::string& message) {
  std::vector<uu::YencPiece> pieces;
  for (const auto& t : texts) {
    auto more = uu::scan_yenc(t);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  std::vector<std::string> notes;
  return uu::assemble_yenc(pieces, out, message, notes);
}

TEST(YencDecode, PartsInAnyOrderWithEscapesAndLongLines) {
  std::string data = sample_bytes(30000);
  // 40000 is more than a 10000-byte chunk can fill even with every byte escaped, so each part
  // becomes a single line.
  for (std::size_t lineLength : {128u, 997u, 40000u}) {
    auto parts = yenc_parts(data, "pic.jpg", 3, lineLength);
    uu::Binary out;
    std::string message;
    ASSERT_EQ(assemble_texts({parts[2], parts[0], parts[1]}, out, message), 0)
        << lineLength << ": " << message;
    EXPECT_EQ(out.name, "pic.jpg");
    EXPECT_TRUE(out.data == data) << lineLength;
  }
  // A single-part file, its crc32 on the =yend line.
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", uu::crc32_of(data));
  // Without part= and without a =ypart line, and with bare LF after the header and the trailer
  // while the data lines keep CR LF.
  std::string single = "=ybegin line=128 size=30000 name=one.bin\n" + encode_lines(data, 128) +
                       "=yend size=30000 crc32=" + crc + "\n";
  uu::Binary out;
  std::string message;
  ASSERT_EQ(assemble_texts({"Subject: one\n\n" + single}, out, message), 0) << message;
  EXPECT_TRUE(out.data == data);
}

TEST(YencDecode, EachFaultIsNamed) {
  std::string data = sample_bytes(9000);
  auto good = yenc_parts(data, "pic.jpg", 3, 128);
  auto badPart = yenc_parts(data, "pic.jpg", 3, 128, {2, 0});
  // The parts' own checksums stay right, so this fault shows only once the parts are joined.
  auto badWhole = yenc_parts(data, "pic.jpg", 3, 128, {0, 0x10});
  // Keeps the header and all data of part 2 and loses just the =yend line.
  std::string cut = good[1].substr(0, good[1].find("=yend"));
  std::string hugeCount = good[0];
  // 7 is the length of "total=3". With part 1 alone, 999999 parts are missing; the message names
  // five of them, 2 to 6, and counts the other 999994.
  hugeCount.replace(hugeCount.find("total=3"), 7, "total=1000000");
  std::string shortPart = good[0];
  // Takes five characters off the end of the last data line. The expected 2995 of 3000 bytes holds
  // because none of them belongs to an escape, so other sample data could change that number.
  shortPart.erase(shortPart.find("\r\n=yend") - 5, 5);
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    const char* says;
  } cases[] = {
      {"a part's CRC wrong",
       {badPart[0], badPart[1], badPart[2]},
       "part 2 of 3 does not match its CRC"},
      {"the whole file's CRC wrong", badWhole, "the whole file does not match its CRC"},
      {"a part missing", {good[2], good[0]}, "part 2 of 3 is missing"},
      {"a part cut off", {good[0], cut, good[2]}, "part 2 of 3 breaks off before its =yend line"},
      {"a part too short", {shortPart, good[1], good[2]}, "part 1 of 3 holds 2995 bytes"},
      {"a huge part count",
       {hugeCount},
       "part 6 of 1000000 is missing; 999994 more parts are missing"},
  };
  for (const auto& c : cases) {
    uu::Binary out;
    std::string message;
    EXPECT_EQ(assemble_texts(c.texts, out, message), -1) << c.name;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
  }
}

// Runs a shell command in dir; its exit status, output and errors in out.
int sh(const std::string& dir, const std::string& command, std::string& out) {
  // The log is removed before returning, so that it does not appear when a test lists the
  // directory the command ran in.
  std::string log = dir + "/.sh-out";
  int rc = std::system(("cd '" + dir + "' && ( " + command + " ) >'" + log + "' 2>&1").c_str());
  out = tptest::read_file(log);
  fs::remove(log);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Sorted because the iterator promises no order; expected lists must be sorted as well.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The decoder on the saved parts: the file byte for byte, or on a wrong CRC
// a message and nothing written; the names checked as for uuencode.
TEST(YencDecode, DecoderWritesTheFileOrNothing) {
  std::string dir = tptest::make_scratch_dir("yenc_prog");
  std::string data = sample_bytes(50000);
  struct Case {
    const char* name;
    std::vector<std::string> parts;
    int status;
    const char* says;
    std::vector<std::string> written;
  } cases[] = {
      {"three parts, tagged 3 1 2",
       yenc_parts(data, "pic.jpg", 3, 128),
       0,
       "pic.jpg written from 3 file(s)",
       {"pic.jpg"}},
      {"part 2's CRC wrong",
       yenc_parts(data, "pic.jpg", 3, 128, {2, 0}),
       1,
       "part 2 of 3 does not match its CRC",
       {}},
      {"a name with a blank", yenc_parts(data, "my pic.jpg", 3, 128), 1, "it holds a blank", {}},
      {"a name with an escape", yenc_parts(data, "p\x1b[2Jx.jpg", 3, 128), 1, "p?[2Jx.jpg", {}},
  };
  for (const auto& c : cases) {
    // A pic.jpg left by the first case would otherwise be listed in the cases that must write
    // nothing.
    fs::remove_all(dir + "/home");
    fs::create_directories(dir + "/home");
    // "^" saves the parts in tag order.
    const int order[] = {2, 0, 1};
    // $$$1.UUE gets part 3, $$$2.UUE part 1 and $$$3.UUE part 2, so the file numbers lead the
    // decoder to the parts but only the yEnc headers give their order.
    for (int i = 0; i < 3; ++i)
      tptest::write_file(dir + "/$$$" + std::to_string(i + 1) + ".UUE", c.parts[order[i]]);
    std::string out;
    EXPECT_EQ(sh(dir + "/home", std::string(UUDECODE_BINARY) + " '../$$$1.UUE'", out), c.status)
        << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    // The message for the name with an escape shows "?" in its place; the raw character must not
    // reach the output.
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << c.name;
    EXPECT_EQ(files_in(dir + "/home"), c.written) << c.name;
    if (!c.written.empty()) {
      // Bytes are compared without printing them on a mismatch.
      EXPECT_TRUE(tptest::read_file(dir + "/home/" + c.written[0]) == data) << c.name;
    }
  }
}

// A multipart article with a text part and a base64 attachment: the
// attachment under its (RFC 2231) name; a name with a path keeps its last
// part only.
TEST(YencDecode, DecoderWritesMimeBase64Attachments) {
  std::string dir = tptest::make_scratch_dir("mime_attach");
  fs::create_directories(dir + "/home");
  // One article with three parts: the plain text must give no file, the first attachment has its
  // name percent-encoded in UTF-8, and the second has a path before its name.
  std::string article =
      "From: poster@example.org\r\nSubject: photos\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
      "--b1\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nTwo files.\r\n"
      "--b1\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment; filename*=UTF-8''K%C3%B6ln.bin\r\n\r\n"
      "AAECAwT/\r\n"
      "--b1\r\nContent-Type: image/png; name=\"../../etc/x.png\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n"
      "--b1--\r\n";
  tptest::write_file(dir + "/$$$1.UUE", article);
  std::string out;
  EXPECT_EQ(sh(dir + "/home", std::string(UUDECODE_BINARY) + " '../$$$1.UUE'", out), 0) << out;
  EXPECT_EQ(files_in(dir + "/home"), (std::vector<std::string>{"K\xC3\xB6ln.bin", "x.png"}));
  // The length is given because the data starts with a NUL, where a plain literal would end at
  // once. "AAECAwT/" stands for the bytes 0 to 4 and 255.
  EXPECT_EQ(tptest::read_file(dir + "/home/K\xC3\xB6ln.bin"), std::string("\0\1\2\3\4\xff", 6));
  // The eight bytes of the PNG signature, with both CR LF and a bare LF in them, so any change of
  // line ends would show.
  EXPECT_EQ(tptest::read_file(dir + "/home/x.png"), "\x89PNG\r\n\x1a\n");
}

}  // namespace
