// The stamp of a posted article end to end: the reader runs headless with
// its clock pinned (TIDEPOOL_TEST_CLOCK) in a given host zone (TZ), and the
// fake RNEWS records the header it got.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "posting/intake_site.h"
#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace {

using namespace postingtest;

const char kBerlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// The value of a header line of the handed-over article (CR LF line ends).
std::string header(const std::string& text, const std::string& name) {
  std::size_t at = ("\r\n" + text).find("\r\n" + name + ": ");
  if (at == std::string::npos)
    return "<none>";
  at += name.size() + 2;
  return text.substr(at, text.find("\r\n", at) - at);
}

TEST(OutgoingStampEndToEnd, DateZoneAndMessageIdOfAPost) {
  struct Case {
    const char* login;
    const char* tz;     // the host's zone
    long clock;         // the pinned second
    const char* zone;   // timezone: in static
    const char* date;   // the Date line's value
    const char* stamp;  // the Message-ID between the login and the process number
    const char* path;   // the Path line's value
    const char* from;   // the From line's address
  };
  const Case cases[] = {
      {"guest", kBerlin, 1798911604, "MEZ", "Sat, 02 Jan 2027 18:40:04 +0100", "000161270002184004",
       "testnode!guest", "guest"},
      {"guest", kBerlin, 1782900000, "MEZ", "Wed, 01 Jul 2026 12:00:00 +0200", "018131260601120000",
       "testnode!guest", "guest"},
      {"guest", "UTC0", 1798911604, "MEZ", "Sat, 02 Jan 2027 17:40:04 +0000", "000161270002174004",
       "testnode!guest", "guest"},
      {"guest", kBerlin, 1798911604, "-0500", "Sat, 02 Jan 2027 18:40:04 -0500",
       "000161270002184004", "testnode!guest", "guest"},
      {"guest", "UTC0", 1798911604, "GMT", "Sat, 02 Jan 2027 17:40:04 GMT", "000161270002174004",
       "testnode!guest", "guest"},
      {"jo@e", "UTC0", 1798911604, "MEZ", "Sat, 02 Jan 2027 17:40:04 +0000", "000161270002174004",
       "testnode!jo_e", "jo_e"},
      {"jo>e", "UTC0", 1798911604, "MEZ", "Sat, 02 Jan 2027 17:40:04 +0000", "000161270002174004",
       "testnode!jo_e", "jo_e"},
      {"jo(e", "UTC0", 1798911604, "MEZ", "Sat, 02 Jan 2027 17:40:04 +0000", "000161270002174004",
       "testnode!jo_e", "jo_e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.login) + " " + c.tz + " " + c.zone);
    IntakeSite site("stamp_e2e");
    site.login = c.login;
    site.args[1] = c.login;
    site.add_group("alt.test", 1);
    site.add_article("alt/test", 1, tptest::crlf("From: ann@far\nSubject: Hi\n\nHello\n"));
    site.joinText = "alt.test 0\n";
    site.staticText = std::string("node: testnode\norgan: Test Site\ntimezone: ") + c.zone +
                      "\nuser: c:\\waffle\\user\n";
    tptest::write_script(site.host("bin/edit"), "printf 'Text\\r\\n' >> \"$1\"\n");
    site.write();
    tptest::ReaderProcess reader = tptest::start_reader(
        site.options("P<Enter>Stamped<Enter>YQ",
                     {{"TZ", c.tz}, {"TIDEPOOL_TEST_CLOCK", std::to_string(c.clock)}}));
    std::string pid = std::to_string(reader.pid());
    tptest::RunResult r = reader.finish();
    ASSERT_EQ(r.status, 0) << dump(r);
    std::string text = site.log("RNEWS.in0");
    EXPECT_EQ(header(text, "Date"), c.date) << text;
    EXPECT_EQ(header(text, "Message-ID"),
              "<" + std::string(c.from) + c.stamp + "." + pid + "@testnode>")
        << text;
    EXPECT_EQ(header(text, "Path"), c.path) << text;
    EXPECT_EQ(header(text, "From"), std::string(c.from) + "@testnode (John Smith)") << text;
  }
}

}  // namespace
