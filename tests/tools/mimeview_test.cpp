// The viewing filter: articles as they come from today's newsreaders and
// mailers, shown decoded in the terminal's charset, and the demo's viewer
// paging the decoded text while the article stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "mime/article_text.h"
#include "support/run_reader.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// The one article here with CRLF line ends; the expected texts have bare LF, so the CR must be
// dropped. The soft break "Zeilen=" plus CRLF has to vanish to give "Zeilenumbruch". The byte =F6
// becomes C3 B6 for a UTF-8 terminal and 94 for CP437.
const char kQpLatin1[] =
    "From: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@remote.example>\r\n"
    "Subject: =?ISO-8859-1?Q?Gr=FC=DFe?= aus =?ISO-8859-1?Q?K=F6ln?=\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=ISO-8859-1\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
    "Gr=FC=DFe aus K=F6ln, ein sehr langer Satz, der mit einem weichen Zeilen=\r\n"
    "umbruch endet.\r\n";

// "Grüße aus Köln – 5 €" in base64, a subject in B encoding over two lines.
const char kBase64Utf8[] =
    "From: anna@example.org (Anna)\n"
    "Subject: =?UTF-8?B?w5xiZXIgWmVpY2hlbnPDpHR6ZQ==?=\n"
    " =?UTF-8?Q?_=E2=80=93_UTF-8?=\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: base64\n\n"
    "R3LDvMOfZSBhdXMgS8O2bG4g4oCTIDUg4oKsCg==\n";

// An alternative nested in a mixed message: of its two forms the plain text is shown, and the HTML
// and the preamble are not. Bytes 93, 94 and 80 are curly quotes and the euro sign only in
// windows-1252; in Latin-1 they would be controls. The letter e is written \x65 after \xdf because
// a hex escape swallows every hex digit that follows. The attachment's 20 base64 characters, two
// of them padding, make the 13 bytes its line reports.
const char kMultipart[] =
    "From: carl@example.org\n"
    "Subject: Bilder\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"=-sep\"\n\n"
    "This is a multi-part message in MIME format.\n"
    "--=-sep\n"
    "Content-Type: multipart/alternative; boundary=alt\n\n"
    "--alt\n"
    "Content-Type: text/plain; charset=windows-1252\n"
    "Content-Transfer-Encoding: 8bit\n\n"
    "Sch\xf6ne \x93Gr\xfc\xdf\x65\x94 \x80\n"
    "--alt\n"
    "Content-Type: text/html; charset=utf-8\n\n"
    "<p>Sch&ouml;ne</p>\n"
    "--alt--\n"
    "--=-sep\n"
    "Content-Type: image/jpeg; name=\"hafen.jpg\"\n"
    "Content-Transfer-Encoding: base64\n"
    "Content-Disposition: attachment; filename=\"hafen.jpg\"\n\n"
    "/9j/4AAQSkZJRgABAQ==\n"
    "--=-sep--\n";

// No MIME lines at all: the body in Latin-1 from an old client, controls
// in the header and the body.
const char kUndeclared[] =
    "From: old@example.org\n"
    "Subject: caf\xe9 =?UTF-8?Q?=1B[2J?=\n\n"
    "caf\xe9 au lait \x1b[31mred\x9b"
    "2J\n";

// Each case compares the whole output, so a stray header, a missing blank line or an extra newline
// fails it. Control characters are replaced after decoding: =1B in an encoded word, a raw ESC and
// a raw 9B each come out as "?", and the rest of the sequence stays as harmless text.
TEST(MimeView, TodaysArticlesDecoded) {
  struct Case {
    const char* name;
    const char* article;
    // On CP437, characters the charset lacks are spelled out: the en dash becomes "-" and the euro
    // sign "EUR".
    mime::TerminalCharset charset;
    std::string shown;
  } cases[] = {
      {"quoted-printable Latin-1", kQpLatin1, mime::TerminalCharset::kUtf8,
       "From: J\xC3\xB6rg M\xC3\xBCller <joerg@remote.example>\n"
       "Subject: Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln\n\n"
       "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln, ein sehr langer Satz, der mit einem weichen "
       "Zeilenumbruch endet.\n"},
      {"quoted-printable Latin-1 on a BBS terminal", kQpLatin1, mime::TerminalCharset::kCp437,
       "From: J\x94rg M\x81ller <joerg@remote.example>\n"
       "Subject: Gr\x81\xE1\x65 aus K\x94ln\n\n"
       "Gr\x81\xE1\x65 aus K\x94ln, ein sehr langer Satz, der mit einem weichen "
       "Zeilenumbruch endet.\n"},
      {"base64 UTF-8", kBase64Utf8, mime::TerminalCharset::kUtf8,
       "From: anna@example.org (Anna)\n"
       "Subject: \xC3\x9C\x62\x65r Zeichens\xC3\xA4tze \xE2\x80\x93 UTF-8\n\n"
       "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln \xE2\x80\x93 5 \xE2\x82\xAC\n"},
      {"base64 UTF-8 on a BBS terminal", kBase64Utf8, mime::TerminalCharset::kCp437,
       "From: anna@example.org (Anna)\n"
       "Subject: \x9A\x62\x65r Zeichens\x84tze - UTF-8\n\n"
       "Gr\x81\xE1\x65 aus K\x94ln - 5 EUR\n"},
      {"multipart with an attachment", kMultipart, mime::TerminalCharset::kUtf8,
       "From: carl@example.org\nSubject: Bilder\n\n"
       "Sch\xC3\xB6ne \xE2\x80\x9CGr\xC3\xBC\xC3\x9F\x65\xE2\x80\x9D \xE2\x82\xAC\n\n"
       "[Attachment: hafen.jpg, image/jpeg, 13 bytes]\n"},
      {"no MIME lines, Latin-1, controls", kUndeclared, mime::TerminalCharset::kUtf8,
       "From: old@example.org\nSubject: caf\xC3\xA9 ?[2J\n\ncaf\xC3\xA9 au lait ?[31mred?2J\n"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure; the name tells which
  // one failed.
  for (const auto& c : cases)
    EXPECT_EQ(mime::article_text(c.article, c.charset), c.shown) << c.name;
}

// The demo's viewer with the filter beside it: the caller reads the decoded
// text; the article is not touched and nothing is left behind.
TEST(MimeView, DemoViewerPagesTheDecodedArticle) {
  TPTEST_REQUIRE_TMUX();
  if (!fs::exists("/usr/bin/less")) {
    // FAIL returns from the test, so the skip below is reached only where the tools are optional.
    if (tptest::tools_required())
      FAIL() << "less is not installed";
    GTEST_SKIP() << "less is not installed";
  }
  std::string root = tptest::make_scratch_dir("mimeview-demo");
  // The last two directories correspond to the name de.test awaited on the screen below.
  std::string group = root + "/news/de/test";
  fs::create_directories(group);
  fs::create_directories(root + "/bin");
  fs::copy_file(std::string(TIDEPOOL_SOURCE_DIR) + "/demo/site/bin/view", root + "/bin/view");
  fs::copy_file(MIMEVIEW_BINARY, root + "/bin/tidepool-mimeview");
  tptest::write_file(group + "/1", kQpLatin1);
  // A temporary directory of the test's own, empty at the start, so whatever the viewer leaves
  // there can be seen at the end.
  std::string tmp = root + "/tmp";
  fs::create_directories(tmp);

  tptest::TmuxSession s;
  ASSERT_TRUE(s.start("'" + root + "/bin/view' 1",
                      {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"TMPDIR", tmp}}, group));
  EXPECT_TRUE(s.wait_for_text("Subject: Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln")) << s.capture();
  // This text can only come from the decoded body, as the stored article breaks the word in two.
  EXPECT_TRUE(s.wait_for_text("weichen Zeilenumbruch endet.")) << s.capture();
  EXPECT_TRUE(s.wait_for_text("de.test, article 1")) << s.capture();
  s.send_text("q");
  // The exit has to come before the checks below, since a viewer still running could yet write or
  // remove files.
  EXPECT_EQ(s.wait_for_exit(), 0) << s.capture();
  EXPECT_EQ(tptest::read_file(group + "/1"), kQpLatin1);
  EXPECT_TRUE(fs::is_empty(tmp));
  // One entry, the article itself: no decoded copy was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(group), fs::directory_iterator()), 1);
}

}  // namespace
