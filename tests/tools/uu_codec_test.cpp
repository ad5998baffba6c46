// The uu library in memory: lines, the split into parts, finding data among
// other text, putting parts back together, and the check of a begin line's
// name.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "uu/binary_assembler.h"
#include "uu/name_check.h"
#include "uu/part_plan.h"
#include "uu/piece_scanner.h"
#include "uu/safe_output.h"
#include "uu/section_line.h"
#include "uu/uu_line.h"

namespace {

// A fixed seed gives the same bytes on every run and platform, since the output sequence of
// mt19937 is laid down by the C++ standard.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

// The encoded lines of data, each with CR LF.
std::string encoded_lines(const std::string& data) {
  // Takes 45 bytes at a time; only the last line may be shorter. A full line is one count
  // character, 60 data characters and CR LF, 63 in all, and other tests here rely on that length.
  std::string text;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  for (std::size_t at = 0; at < data.size(); at += 45)
    text += uu::encode_line(p + at, static_cast<int>(std::min<std::size_t>(45, data.size() - at))) +
            "\r\n";
  return text;
}

// A line with count zero, written as a backquote, closes the data before the end line.
std::string whole_file(const std::string& data, const std::string& name = "F.BIN") {
  return "begin 644 " + name + "\r\n" + encoded_lines(data) + "`\r\nend\r\n";
}

// Runs scanning and assembly in one go and returns assemble's result, 0 or -1. The notes are
// dropped, so tests that check them call assemble themselves.
int decode_text(const std::string& text, uu::Binary& out, std::string& why) {
  std::vector<std::string> notes;
  return uu::assemble(uu::scan_pieces(text), out, why, notes);
}

TEST(UuLine, KnownLinesAndRoundTripOfEveryLength) {
  const unsigned char cat[] = {'C', 'a', 't'};
  // The count 3 is written as 3 + 32 = 35, '#'. The bytes 43 61 74 split into the six-bit values
  // 16, 54, 5 and 52, and adding 32 to each gives 0, V, % and T.
  EXPECT_EQ(uu::encode_line(cat, 3), "#0V%T");
  EXPECT_EQ(uu::encode_line(cat, 0), "`");
  const unsigned char zeros[3] = {0, 0, 0};
  // A six-bit zero is written as a backquote and not as a blank, which could be lost at the end of
  // a line in transit.
  EXPECT_EQ(uu::encode_line(zeros, 3), "#````");
  std::string data = random_bytes(45, 1);
  for (int n = 0; n <= 45; ++n) {
    std::string line = uu::encode_line(reinterpret_cast<const unsigned char*>(data.data()), n);
    // Each started group of three bytes takes four characters: n = 4 gives two groups, so 1 + 8 =
    // 9.
    EXPECT_EQ(line.size(), 1u + static_cast<std::size_t>((n + 2) / 3 * 4));
    std::string back;
    // The trailing CR must be ignored. The return value is the byte count named by the line, so
    // the padding of an unfinished last group does not reach back.
    ASSERT_EQ(uu::decode_line(line + "\r", back), n) << line;
    EXPECT_EQ(back, data.substr(0, static_cast<std::size_t>(n)));
  }
  EXPECT_TRUE(
      uu::is_full_line(uu::encode_line(reinterpret_cast<const unsigned char*>(data.data()), 45)));
}

// Some encoders put one check or pad character behind the data; one is
// taken, two are no data line.
TEST(UuLine, OneCharacterBehindTheDataIsTaken) {
  for (const char* line : {"#0V%T`", "#0V%TM\r"}) {
    std::string out;
    EXPECT_EQ(uu::decode_line(line, out), 3) << line;
    EXPECT_EQ(out, "Cat") << line;
  }
  std::string full = random_bytes(45, 7);
  std::string line = uu::encode_line(reinterpret_cast<const unsigned char*>(full.data()), 45);
  std::string out;
  EXPECT_EQ(uu::decode_line(line + "`", out), 45);
  EXPECT_EQ(out, full);
  EXPECT_EQ(uu::decode_line("#0V%T``", out), -1);
  EXPECT_EQ(uu::decode_line(line + "``", out), -1);
}

// The count character decides how long a line must be. In "MTOO SHORT" the M stands for 77 - 32 =
// 45 bytes and calls for 60 characters, far more than follow. The '#0V%' lines are one character
// short and two too long.
TEST(UuLine, TextIsNotData) {
  std::string out;
  for (const char* line : {"", "end", "Subject: hello", "From: a@b", "-- ", "Lines: 12", "#0V%",
                           "#0V%T12", "MTOO SHORT"})
    EXPECT_EQ(uu::decode_line(line, out), -1) << line;
  // One string is passed to every call, so this shows that a refused line adds nothing to the
  // output.
  EXPECT_TRUE(out.empty());
}

TEST(UuPlan, PartSizesAtEveryEdge) {
  struct Case {
    // Size is in bytes, lines is the most a part may hold, and headroom is how many lines the
    // first part gives up. The expected parts are counts of data lines, not bytes.
    int64_t size, lines, headroom;
    std::vector<int64_t> parts;
  } cases[] = {
      {0, 10, 0, {0}},  // empty file: one part, no data line
      {1, 10, 0, {1}},
      {44, 10, 0, {1}},
      {45, 10, 0, {1}},
      {46, 10, 0, {2}},
      {450, 10, 0, {10}},     // exactly one full part
      {451, 10, 0, {10, 1}},  // one byte more starts a part
      {450, 10, 3, {7, 3}},   // the first part leaves room
      {315, 10, 3, {7}},      // fills the shortened first part exactly
      {316, 10, 3, {7, 1}},
      {900, 10, 10, {1, 10, 9}},  // room for everything: one line still
                                  // goes first
      {900, 10, 99, {1, 10, 9}},
      {90, 1, 0, {1, 1}},
  };
  // Lines are bytes / 45 rounded up. 316 bytes make 8 lines; with 10 lines a part and a headroom
  // of 3 the first part takes 7 and the second 1. With 900 bytes and a headroom of 10 the first
  // part would get none, so it is raised to 1 and leaves 10 and 9.
  for (const auto& c : cases)
    EXPECT_EQ(uu::plan_parts(c.size, c.lines, c.headroom), c.parts)
        << c.size << " bytes, " << c.lines << " lines, -h " << c.headroom;
}

TEST(UuSection, LineRoundTripAndLookalikes) {
  uu::Section s;
  ASSERT_TRUE(uu::parse_section_line(uu::section_line(2, 5, "PROG.ZIP"), s));
  EXPECT_EQ(s.number, 2);
  EXPECT_EQ(s.count, 5);
  // The number must lie between 1 and the count, both must be digits, the case must match and the
  // file name must be there. Anything else is ordinary text that happens to look similar.
  for (const char* line :
       {"section 0 of 5 of file X", "section 6 of 5 of file X", "section 2 of five of file X",
        "Section 2 of 5 of file X", "section 2 of 5"})
    EXPECT_FALSE(uu::parse_section_line(line, s)) << line;
}

TEST(UuScan, DataAmongHeadersCommentsAndSignatures) {
  std::string data = random_bytes(200, 2);
  // The signature in capitals is the hard case, as its characters are all ones that data lines
  // use. Only its length gives it away: S would mean 51 bytes and 68 characters.
  std::string text =
      "Path: a!b\r\nSubject: - F.BIN (001/001) automated post\r\n\r\nMy comment\r\n"
      "with TWO LINES\r\n\r\n" +
      uu::section_line(1, 1, "F.BIN") + "\r\n" + whole_file(data) +
      "\r\n-- \r\nSIGNATURE IN CAPS\r\n";
  uu::Binary b;
  std::string why;
  ASSERT_EQ(decode_text(text, b, why), 0) << why;
  EXPECT_EQ(b.name, "F.BIN");
  // The mode on the begin line is read as octal.
  EXPECT_EQ(b.mode, 0644u);
  EXPECT_EQ(b.data, data);
}

TEST(UuScan, ZeroLineWithoutEndAndLfLineEnds) {
  std::string data = random_bytes(100, 3);
  std::string text = whole_file(data);
  // Cuts off the end line but keeps the zero line before it, which is enough to complete the file.
  text = text.substr(0, text.find("end\r\n"));
  std::string lf;
  for (char c : text) {
    // Encoded characters lie between blank and backquote, so each CR removed here belongs to a
    // line end and no data is touched.
    if (c != '\r')
      lf += c;
  }
  uu::Binary b;
  std::string why;
  ASSERT_EQ(decode_text(lf, b, why), 0) << why;
  EXPECT_EQ(b.data, data);
}

// Three sections of one binary, each in its own article text.
std::vector<std::string> three_sections(const std::string& data) {
  std::string lines = encoded_lines(data);
  std::vector<std::string> rows;
  // Splits the text into rows that keep their line ends, so they can be joined again unchanged.
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at) + 1;
    rows.push_back(lines.substr(at, end - at));
    at = end;
  }
  std::vector<std::string> parts(3);
  // Four rows each go to the first two sections and the rest to the third. The 457 bytes used
  // below make 11 rows, split 4, 4 and 3.
  for (std::size_t i = 0; i < rows.size(); ++i) parts[std::min<std::size_t>(2, i / 4)] += rows[i];
  std::vector<std::string> out;
  for (int k = 0; k < 3; ++k) {
    std::string t = "Subject: part " + std::to_string(k + 1) + "\r\n\r\n" +
                    uu::section_line(k + 1, 3, "F.BIN") + "\r\n";
    // Only the first section has the begin line and only the last has the closing lines, so no
    // section can be decoded alone.
    if (k == 0)
      t += "begin 600 F.BIN\r\n";
    t += parts[static_cast<std::size_t>(k)];
    if (k == 2)
      t += "`\r\nend\r\n";
    out.push_back(t + "\r\n-- \r\nsig\r\n");
  }
  return out;
}

TEST(UuAssemble, SectionsInAnyOrderRepeatedOrMissing) {
  std::string data = random_bytes(45 * 10 + 7, 4);
  std::string other = random_bytes(45 * 10 + 7, 40);
  std::vector<std::string> p = three_sections(data);
  // p[3]: section 2 again with other bytes; section 2 holds lines 4 to 7.
  p.push_back(three_sections(other)[1]);
  const std::string otherMiddle = data.substr(0, 180) + other.substr(180, 180) + data.substr(360);
  struct Case {
    std::vector<int> order;
    int rc;
    std::string message;
    std::string bytes;
  } cases[] = {
      {{0, 1, 2}, 0, "", data},
      {{2, 0, 1}, 0, "", data},
      {{1, 1, 0, 2}, 0, "section 2 found again", data},
      {{0, 1, 3, 2}, 0, "section 2 found again; the first copy is used", data},
      {{3, 1, 2, 0}, 0, "section 2 found again; the first copy is used", otherMiddle},
      {{0, 2}, -1, "section 2 of 3 is missing", ""},
      {{1, 2}, -1, "section 1 of 3 is missing", ""},
  };
  for (const auto& c : cases) {
    std::vector<uu::Piece> pieces;
    // The order of the pieces is the order in which the articles were found. assemble has to sort
    // them by section number and keep the first copy of a repeated one.
    for (int i : c.order) {
      auto more = uu::scan_pieces(p[static_cast<std::size_t>(i)]);
      pieces.insert(pieces.end(), more.begin(), more.end());
    }
    uu::Binary b;
    std::string why;
    std::vector<std::string> notes;
    ASSERT_EQ(uu::assemble(pieces, b, why, notes), c.rc) << why;
    if (c.rc == 0) {
      // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
      EXPECT_TRUE(b.data == c.bytes) << c.message;
      EXPECT_EQ(b.mode, 0600u);
      std::string all;
      for (const auto& n : notes) all += n;
      // An empty message is found in any string, so the rows without one check the bytes but not
      // the notes.
      EXPECT_EQ(all.find(c.message) != std::string::npos, true) << all;
    } else {
      EXPECT_NE(why.find(c.message), std::string::npos) << why;
    }
  }
}

// The count on a section line is the poster's word: a table sized by it
// would take gigabytes for one small block.
TEST(UuAssemble, ACountThatCannotBeMetIsIncomplete) {
  const std::string block = "begin 644 x\r\n#0V%T\r\n`\r\nend\r\n";
  struct Case {
    std::string text, message;
  } cases[] = {
      {"section 2147483647 of 2147483647 of file x\r\n" + block,
       "incomplete: section 1 of 2147483647 is missing"},
      {"section 1 of 2147483647 of file x\r\n" + block,
       "incomplete: section 2 of 2147483647 is missing"},
      {"section 1 of 3 of file x\r\n" + block + "section 3 of 3 of file x\r\n#0V%T\r\n",
       "incomplete: section 2 of 3 is missing"},
  };
  for (const auto& c : cases) {
    uu::Binary b;
    std::string why;
    EXPECT_EQ(decode_text(c.text, b, why), -1) << c.message;
    EXPECT_EQ(why, c.message);
  }
}

// A file whose data breaks off before its end is not completed with the
// data of the next file's begin line.
TEST(UuAssemble, AFileWithoutEndDoesNotTakeTheNextFile) {
  // The first file is exactly three full lines, so no short line hints at its end. Only the begin
  // line of the second file shows that it was cut off.
  std::string a = random_bytes(45 * 3, 11), b = random_bytes(45 * 2 + 5, 12);
  std::string first = whole_file(a, "A.BIN");
  first = first.substr(0, first.find("`\r\nend"));
  // The result must be the same whether the next begin line follows the data directly or after a
  // signature.
  for (const std::string& between : {std::string(), std::string("\r\n-- \r\nsig\r\n")}) {
    uu::Binary out;
    std::string why;
    EXPECT_EQ(decode_text(first + between + whole_file(b, "B.BIN"), out, why), -1);
    EXPECT_EQ(why, "a new begin line before the end of A.BIN");
  }
}

TEST(UuAssemble, UnmarkedPartsMustComeInOrder) {
  std::string data = random_bytes(45 * 8, 5);
  std::string lines = encoded_lines(data);
  // Eight lines of 63 characters make 504; half of that is 252, or four whole lines for each part.
  std::size_t half = lines.size() / 2 / 63 * 63;  // whole lines of 61 + CR LF
  std::string first = "begin 644 F.BIN\r\n" + lines.substr(0, half);
  std::string second = lines.substr(half) + "`\r\nend\r\n";
  uu::Binary b;
  std::string why;
  // Without section lines the order of the text is all there is to go by. The second part has no
  // begin line and is joined to the open file across the signature.
  ASSERT_EQ(decode_text(first + "\r\n-- \r\nx\r\n" + second, b, why), 0) << why;
  EXPECT_EQ(b.data, data);
  // Data that comes before its begin line is refused, not moved into place.
  EXPECT_EQ(decode_text(second + first, b, why), -1);
  EXPECT_NE(why.find("out of order"), std::string::npos) << why;
  EXPECT_EQ(decode_text(first, b, why), -1);
  EXPECT_NE(why.find("breaks off"), std::string::npos) << why;
  EXPECT_EQ(decode_text("Just some text.\r\nNo data.\r\n", b, why), -1);
}

// Slash, backslash and the colon after a drive letter each end a component. When nothing usable is
// left, as with ".." or a trailing slash, the result is empty.
TEST(UuOutput, OnlyTheLastComponentOfTheName) {
  struct Case {
    const char* given;
    const char* kept;
  } cases[] = {{"PROG.ZIP", "PROG.ZIP"},
               {"../x", "x"},
               {"c:\\waffle\\system\\static", "static"},
               {"/etc/x", "x"},
               {"c:join", "join"},
               {"..", ""},
               {"a/..", ""},
               {"dir/", ""}};
  for (const auto& c : cases) EXPECT_EQ(uu::local_name(c.given), c.kept) << c.given;
}

// Names that could act on the caller's terminal or command line are
// refused; letters of any script are not.
TEST(UuName, ControlsBlanksAndRedirectionsAreRefused) {
  // The row order shows which reason wins: a name with both a control character and a blank is
  // refused for the control, and " >1" for the blank before the redirection.
  const std::string control = "it holds a control character", blank = "it holds a blank",
                    redirection = "it holds <, > or |";
  // Each control character becomes one question mark: C2 9B is a single character in valid UTF-8
  // and gives one. If the name is not valid UTF-8, its bytes are judged singly and those from 0x80
  // to 0x9F are replaced, which also splits the ß in the F8 row.
  struct Case {
    std::string name, refusal, shown;  // shown empty: as the name
  } cases[] = {
      {"PROG.ZIP", "", ""},
      {"Grüße.jpg", "", ""},  // UTF-8: the ß ends in 0x9F
      {"日本.txt", "", ""},
      {"Gr\xFC\xDFz.jpg", "", ""},  // Latin-1
      {"c:\\dir\\x", "", ""},
      {"\x1B[2J\x1B]0;pwned\x07 x", control, "?[2J?]0;pwned? x"},
      {"a\x7F.x", control, "a?.x"},
      {"a\tb", control, "a?b"},
      {"a\rb\n", control, "a?b?"},
      {"a\xC2\x9B[2J", control, "a?[2J"},    // U+009B
      {"a\xC2\x85", control, "a?"},          // U+0085
      {"\xFC\x9B[2J", control, "\xFC?[2J"},  // not UTF-8: the byte counts
      {"\xC0\x9B", control, "\xC0?"},        // overlong
      {"\xE0\x82\x9B", control, "\xE0??"},
      {"\xF8\xA0\xA0\xA0ß", control, "\xF8\xA0\xA0\xA0\xC3?"},  // no UTF-8 lead
      {" >1", blank, ""},
      {"a b", blank, ""},
      {"x ", blank, ""},
      {"a>b", redirection, ""},
      {"<x", redirection, ""},
      {"a|b", redirection, ""},
  };
  for (const auto& c : cases) {
    // Blanks and redirection signs lead to refusal but are shown unchanged, since only control
    // characters are replaced.
    std::string shown = c.shown.empty() ? c.name : c.shown;
    EXPECT_EQ(uu::name_refusal(c.name), c.refusal) << shown;
    EXPECT_EQ(uu::shown_name(c.name), shown);
  }
}

// Just one blank after the mode is a separator. The second blank and the blank and tab at the end
// belong to the name, so a later call of name_refusal can see them; CR LF does not.
TEST(UuScan, BlanksAfterTheNameStayInIt) {
  std::vector<uu::Piece> pieces = uu::scan_pieces("begin 644  >1 \t\r\n#0V%T\r\n`\r\nend\r\n");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].name, " >1 \t");
}

}  // namespace
