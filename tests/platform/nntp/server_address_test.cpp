// The server form of a drive mapping, the login file and overview lines.
#include "platform/nntp/server_address.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/nntp/netrc_login.h"
#include "platform/nntp/overview_entry.h"

namespace {

TEST(ServerAddress, FormsOfTheMapping) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    nntp::Security security;
  } cases[] = {
      {"nntp://news.example.org", "news.example.org", 119, nntp::Security::kPlain},
      {"NNTP://news.example.org:1119/", "news.example.org", 1119, nntp::Security::kPlain},
      {"nntps://news.example.org", "news.example.org", 563, nntp::Security::kTls},
      {"nntps://127.0.0.1:8563", "127.0.0.1", 8563, nntp::Security::kTls},
      {"nntp://news.example.org?starttls", "news.example.org", 119, nntp::Security::kStartTls},
      {"nntp://[::1]:1190?STARTTLS", "::1", 1190, nntp::Security::kStartTls},
  };
  for (const Case& c : cases) {
    nntp::ServerAddress a;
    std::string err;
    ASSERT_EQ(nntp::parse_server_address(c.text, a, err), 0) << c.text << ": " << err;
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
    EXPECT_EQ(a.security, c.security) << c.text;
  }
  nntp::ServerAddress v6;
  std::string err;
  ASSERT_EQ(nntp::parse_server_address("nntp://[::1]:1190", v6, err), 0);
  EXPECT_EQ(v6.shown(), "[::1]:1190");
}

TEST(ServerAddress, RefusedWithAReason) {
  const char* bad[] = {
      "nntp://",
      "nntp://:119",
      "nntp://host:0",
      "nntp://host:65536",
      "nntp://host:",
      "nntp://host:12x",
      "nntp://user:secret@host",
      "nntps://host?starttls",
      "nntp://host?tls",
      "nntp://ho st",
      "nntp://host/group",
      "nntp://[::1",
      "nntp://host;rm -rf",
      "http://host",
  };
  for (const char* text : bad) {
    nntp::ServerAddress a;
    std::string err;
    EXPECT_EQ(nntp::parse_server_address(text, a, err), -1) << text;
    EXPECT_FALSE(err.empty()) << text;
    // A password given in the mapping is never repeated.
    EXPECT_EQ(err.find("secret") != std::string::npos, false) << err;
  }
}

std::string write_temp(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path) << text;
  return path;
}

TEST(NetrcLogin, MachineThenDefaultAndMacrosSkipped) {
  std::string path = write_temp("tidepool_netrc_test",
                                "machine other.example login o password op\n"
                                "macdef init\nmachine news.example login evil password x\n\n"
                                "default login anon password guest\n"
                                "machine news.example\n  login \"the reader\" password s3cr3t\n");
  nntp::Login login;
  EXPECT_EQ(nntp::find_netrc_login(path, "news.example", login), 1);
  EXPECT_EQ(login.user, "the reader");
  EXPECT_EQ(login.password, "s3cr3t");
  EXPECT_EQ(nntp::find_netrc_login(path, "third.example", login), 1);
  EXPECT_EQ(login.user, "anon");
  std::string noDefault = write_temp("tidepool_netrc_test2", "machine a login b password c\n");
  EXPECT_EQ(nntp::find_netrc_login(noDefault, "z", login), 0);
  EXPECT_EQ(nntp::find_netrc_login("/nonexistent/netrc", "z", login), -1);
}

TEST(OverviewLine, FieldsAndThePlainLength) {
  nntp::OverviewEntry e;
  // INN's line for an article of 208 bytes with plain line ends: 7 header
  // lines, the empty line and 3 body lines.
  ASSERT_EQ(nntp::parse_overview_line("1\thello there\ta@b.c (Al B)\tSat, 02 Jan 2027 10:00:00 "
                                      "+0000\t<a1@b.c>\t\t219\t3\tXref: news tp.test:1",
                                      e),
            0);
  EXPECT_EQ(e.number, 1);
  EXPECT_EQ(e.subject, "hello there");
  EXPECT_EQ(e.from, "a@b.c (Al B)");
  EXPECT_EQ(e.bytes, 219);
  EXPECT_EQ(e.lines, 3);
  EXPECT_EQ(e.plain_length(), 208);
  // References and an empty extra field count no line.
  ASSERT_EQ(nntp::parse_overview_line("7\ts\tf\td\t<m>\t<r>\t100\t1\tXref: ", e), 0);
  EXPECT_EQ(e.headerLines, 7);
  const char* bad[] = {"", "x\ts\tf\td\tm\tr\t1\t1", "0\ts\tf\td\tm\tr\t1\t1", "5\ts\tf"};
  for (const char* line : bad) EXPECT_EQ(nntp::parse_overview_line(line, e), -1) << line;
}

}  // namespace
