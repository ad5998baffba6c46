// Message-ID and Date for fixed clock readings, and IDs kept unique in a run.
#include "posting/outgoing_stamp.h"

#include <gtest/gtest.h>

namespace {

TEST(OutgoingStamp, MessageIdAndDateForFixedTimes) {
  struct Case {
    dos::ClockTime time;
    const char* id;
    const char* date;
  };
  // After the user name come the day of the year counted from 0 in four digits, the weekday, the
  // year less 1900, the month counted from 0, the day and the time. For 17 May 1991 that is 0136,
  // 5, 91, 04, 17 and 140309. From 2000 on the year takes three digits, such as 100 or 126, and
  // the ID grows by one.
  const Case cases[] = {
      {{1991, 5, 17, 5, 14, 3, 9}, "<joe01365910417140309@node>", "Fri, 17 May 1991 14:03:09 MEZ"},
      {{1999, 1, 1, 5, 0, 0, 5}, "<joe00005990001000005@node>", "Fri, 01 Jan 1999 00:00:05 MEZ"},
      {{1999, 12, 31, 5, 23, 59, 59},
       "<joe03645991131235959@node>",
       "Fri, 31 Dec 1999 23:59:59 MEZ"},
      {{2000, 2, 29, 2, 0, 0, 0}, "<joe005921000129000000@node>", "Tue, 29 Feb 2000 00:00:00 MEZ"},
      {{2024, 12, 31, 2, 12, 0, 0},
       "<joe036521241131120000@node>",
       "Tue, 31 Dec 2024 12:00:00 MEZ"},
      {{2026, 12, 23, 3, 19, 3, 0},
       "<joe035631261123190300@node>",
       "Wed, 23 Dec 2026 19:03:00 MEZ"},
  };
  for (const Case& c : cases) {
    OutgoingStamp stamp;
    stamp.make_at(c.time, "joe", "node", "MEZ");
    EXPECT_EQ(stamp.messageId, c.id);
    EXPECT_EQ(stamp.dateText, c.date);
  }
}

TEST(OutgoingStamp, RepeatsWithinOneSecondGetACount) {
  OutgoingStamp stamp;
  dos::ClockTime t{2026, 12, 23, 3, 19, 3, 0};
  dos::ClockTime next{2026, 12, 23, 3, 19, 3, 1};
  const char* expected[] = {"<joe035631261123190300@node>", "<joe035631261123190300.2@node>",
                            "<joe035631261123190300.3@node>"};
  // The first ID carries no count; repeats start at .2.
  for (const char* id : expected) {
    stamp.make_at(t, "joe", "node", "MEZ");
    EXPECT_EQ(stamp.messageId, id);
  }
  // A new second gives a new ID, so the count is dropped.
  stamp.make_at(next, "joe", "node", "MEZ");
  EXPECT_EQ(stamp.messageId, "<joe035631261123190301@node>");
  // Another caller's ID in the same second is already distinct.
  stamp.make_at(t, "ann", "node", "MEZ");
  EXPECT_EQ(stamp.messageId, "<ann035631261123190300@node>");
}

TEST(OutgoingStamp, ControlCharactersInTheSiteTextsBecomeBlanks) {
  OutgoingStamp stamp;
  // Only the control characters change: the line feed in the node and the CR in the zone each
  // become one blank.
  stamp.make_at({2026, 1, 1, 4, 0, 0, 0}, "joe", "no\nde", "ME\rZ");
  EXPECT_EQ(stamp.messageId, "<joe000041260001000000@no de>");
  EXPECT_EQ(stamp.dateText, "Thu, 01 Jan 2026 00:00:00 ME Z");
}

}  // namespace
