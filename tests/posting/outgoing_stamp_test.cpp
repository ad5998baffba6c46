// Message-ID and Date for fixed clock readings, IDs kept unique within a run
// and across processes, IDs a news server takes for any login and node, and
// the zone of the Date.
#include "posting/outgoing_stamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// make_at is handed the process number, so the tail of the expected IDs can be written out and
// does not change from run to run.
constexpr long kPid = 4711;

TEST(OutgoingStamp, MessageIdAndDateForFixedTimes) {
  struct Case {
    dos::ClockTime time;
    const char* id;
    const char* date;
  };
  // The clock fields are year, month, day, weekday, hour, minute, second and offset. The ID's
  // digits are the day of the year from 0, the weekday, years since 1900, the month from 0, the
  // day and the time: Friday 17 May 1991 gives 0136, 5, 91, 04, 17, 140309. In 2000 the year part
  // becomes 100, so the ID grows by one digit.
  const Case cases[] = {
      {{1991, 5, 17, 5, 14, 3, 9, 60},
       "<joe01365910417140309.4711@node>",
       "Fri, 17 May 1991 14:03:09 +0100"},
      {{1999, 1, 1, 5, 0, 0, 5, 60},
       "<joe00005990001000005.4711@node>",
       "Fri, 01 Jan 1999 00:00:05 +0100"},
      {{1999, 12, 31, 5, 23, 59, 59, 60},
       "<joe03645991131235959.4711@node>",
       "Fri, 31 Dec 1999 23:59:59 +0100"},
      {{2000, 2, 29, 2, 0, 0, 0, 60},
       "<joe005921000129000000.4711@node>",
       "Tue, 29 Feb 2000 00:00:00 +0100"},
      {{2024, 12, 31, 2, 12, 0, 0, 60},
       "<joe036521241131120000.4711@node>",
       "Tue, 31 Dec 2024 12:00:00 +0100"},
      {{2026, 12, 23, 3, 19, 3, 0, 60},
       "<joe035631261123190300.4711@node>",
       "Wed, 23 Dec 2026 19:03:00 +0100"},
  };
  for (const Case& c : cases) {
    OutgoingStamp stamp;
    stamp.make_at(c.time, "joe", "node", "MEZ", kPid);
    EXPECT_EQ(stamp.messageId, c.id);
    EXPECT_EQ(stamp.dateText, c.date);
  }
}

TEST(OutgoingStamp, RepeatsWithinOneSecondGetACountAndProcessesTheirNumber) {
  OutgoingStamp stamp;
  dos::ClockTime t{2026, 12, 23, 3, 19, 3, 0, 60};
  dos::ClockTime next{2026, 12, 23, 3, 19, 3, 1, 60};
  const char* expected[] = {"<joe035631261123190300.4711@node>",
                            "<joe035631261123190300.2.4711@node>",
                            "<joe035631261123190300.3.4711@node>"};
  // The three calls must share one stamp, since the count lives in it: a fresh one would give the
  // bare ID again.
  for (const char* id : expected) {
    stamp.make_at(t, "joe", "node", "MEZ", kPid);
    EXPECT_EQ(stamp.messageId, id);
  }
  stamp.make_at(next, "joe", "node", "MEZ", kPid);
  EXPECT_EQ(stamp.messageId, "<joe035631261123190301.4711@node>");
  // Another caller's ID in the same second is already distinct.
  stamp.make_at(t, "ann", "node", "MEZ", kPid);
  EXPECT_EQ(stamp.messageId, "<ann035631261123190300.4711@node>");
  // A second session of the same caller in the same second: its own count,
  // its own process number.
  OutgoingStamp other;
  other.make_at(t, "joe", "node", "MEZ", 4712);
  EXPECT_EQ(other.messageId, "<joe035631261123190300.4712@node>");
}

// id-left "@" id-right within angle brackets, both dot-atom-text, at most
// 250 octets.
bool dot_atom_text(const std::string& s) {
  // The empty test comes first because front() and back() need at least one character.
  if (s.empty() || s.front() == '.' || s.back() == '.' || s.find("..") != std::string::npos)
    return false;
  for (char c : s) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // strchr also matches the terminating zero of its list, so without the separate test a NUL
    // inside the ID would pass as allowed.
    if (!alnum && c != '.' && (c == '\0' || std::strchr("!#$%&'*+-/=?^_`{|}~", c) == nullptr))
      return false;
  }
  return true;
}

// Cuts the ID at its first @ and checks both halves. For <joe@node>, at is 4 and the size 10, so
// the halves are 3 and 4 characters long. A second @ lands in the right half, where dot_atom_text
// refuses it.
bool valid_message_id(const std::string& id) {
  std::size_t at = id.find('@');
  return id.size() <= 250 && id.front() == '<' && id.back() == '>' && at != std::string::npos &&
         dot_atom_text(id.substr(1, at - 1)) &&
         dot_atom_text(id.substr(at + 1, id.size() - at - 2));
}

TEST(OutgoingStamp, MessageIdIsValidForAnyLoginAndNode) {
  struct Case {
    std::string login;
    std::string node;
    std::string id;  // empty: only checked for validity
  };
  // Thursday, 1 January 2026, midnight: day 0000, weekday 4, year 126, month 00, day 01, then the
  // time and kPid.
  const std::string digits = "000041260001000000.4711";
  // Each character that is not allowed becomes one underscore, as does a dot that is leading or
  // doubled, or that ends the node. A dot ending the login stays, because digits follow it
  // directly.
  const Case cases[] = {
      {"jo.e", "bbs.example.org", "<jo.e" + digits + "@bbs.example.org>"},
      {"jo@e", "node", "<jo_e" + digits + "@node>"},
      {"jo>e", "node", "<jo_e" + digits + "@node>"},
      {"jo(e", "node", "<jo_e" + digits + "@node>"},
      {"jo e\"\\[]<>,;:\x7f\x01", "node", "<jo_e___________" + digits + "@node>"},
      {"J\x94rg", "node", "<J_rg" + digits + "@node>"},
      {".joe", "node", "<_joe" + digits + "@node>"},
      {"jo..e", "node", "<jo._e" + digits + "@node>"},
      {"joe.", "node", "<joe." + digits + "@node>"},
      {"", "node", "<" + digits + "@node>"},
      {"joe", "my bbs", "<joe" + digits + "@my_bbs>"},
      {"joe", "no\nde.", "<joe" + digits + "@no_de_>"},
      {"joe", "[10.0.0.1]", "<joe" + digits + "@_10.0.0.1_>"},
      {"joe", "", "<joe" + digits + "@_>"},
      {std::string(118, 'l'), std::string(120, 'n'), ""},
      {std::string(118, '.'), std::string(300, 'n'), ""},
      {std::string(300, 'l'), std::string(120, '.'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.login + " @ " + c.node);
    OutgoingStamp stamp;
    stamp.make_at({2026, 1, 1, 4, 0, 0, 0, 0}, c.login, c.node, "+0000", kPid);
    EXPECT_TRUE(valid_message_id(stamp.messageId)) << stamp.messageId;
    if (!c.id.empty()) {
      EXPECT_EQ(stamp.messageId, c.id);
    }
    // A long login is cut, never the stamp's own digits.
    EXPECT_NE(stamp.messageId.find(digits + "@"), std::string::npos) << stamp.messageId;
  }
  OutgoingStamp stamp;
  stamp.make_at({2026, 1, 1, 4, 0, 0, 0, 0}, std::string(118, 'l'), std::string(120, 'n'), "UT",
                kPid);
  // The brackets, the @ and the node take 123 of the 250 octets, the digits with the process
  // number 23, which leaves 104 of the 118 login characters.
  EXPECT_EQ(stamp.messageId.size(), 250u);
  EXPECT_EQ(stamp.messageId.substr(stamp.messageId.size() - 122),
            "@" + std::string(120, 'n') + ">");
}

TEST(OutgoingStamp, DateZoneIsAnOffsetUtOrGmt) {
  struct Case {
    const char* zone;  // as the static file gives it
    int offset;        // the clock's minutes east of UTC
    const char* shown;
  };
  // A sign with four digits and minutes below 60, or UT or GMT in either case, is shown as given,
  // even against the clock: -0330 wins over 60. Other texts give way to the clock's offset, so
  // -210 becomes -0330.
  const Case cases[] = {
      {"MEZ", 60, "+0100"},   {"MEZ", 120, "+0200"},   {"", 0, "+0000"},
      {"UTC", 0, "+0000"},    {"EST", -300, "-0500"},  {"IST", 330, "+0530"},
      {"NST", -210, "-0330"}, {"ME\rZ", 60, "+0100"},  {"+0160", 60, "+0100"},
      {"0100", -60, "-0100"}, {"+01000", 60, "+0100"}, {"-0330", 60, "-0330"},
      {"+0000", 60, "+0000"}, {"+1400", 0, "+1400"},   {"GMT", 60, "GMT"},
      {"UT", 60, "UT"},       {"gmt", 60, "gmt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    OutgoingStamp stamp;
    stamp.make_at({2027, 1, 2, 6, 18, 40, 4, c.offset}, "joe", "node", c.zone, kPid);
    // The day and hour stay the same for every row: the zone is only appended, the time is not
    // converted to it.
    EXPECT_EQ(stamp.dateText, std::string("Sat, 02 Jan 2027 18:40:04 ") + c.shown);
  }
}

}  // namespace
