// The posting rules as tables: who may post, the "Re:" subject, the reference
// headers taken from an answered article and the References line built from
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posting/follow_up_subject.h"
#include "posting/post_rights.h"
#include "posting/reference_headers.h"

namespace {

// Checks the posting rules through their plain functions, without a screen or files. Each table
// row is run with values built afresh, and a failed EXPECT names its row and lets the later rows
// run. For the reference headers, headers_of feeds article lines one by one to
// take_reference_line, which fills a ReferenceHeaders record; follow_up_references then builds the
// new line from that record.
struct RightCase {
  const char* name;
  std::vector<std::string> groups;  // GROUP1.. in order
  std::string post;
  int32_t userGroup;
  int32_t level;
  PostRight expected;
};

// The group test runs first: with group 5 and level 19 against GROUP1 "3" and POST "20", the
// answer is kWrongGroup. An empty GROUP1 lifts the group limit whatever follows it. The level is a
// signed minimum, so 20 admits 20 and refuses 19.
TEST(PostRights, GroupsAndLevel) {
  const RightCase cases[] = {
      {"no limits", {}, "", 5, 0, PostRight::kAllowed},
      {"3 and 7 admit 7", {"3", "", "", "7"}, "", 7, 0, PostRight::kAllowed},
      {"3 and 7 refuse 5", {"3", "", "", "7"}, "", 5, 0, PostRight::kWrongGroup},
      {"empty GROUP1 lifts the others", {"", "4"}, "", 5, 0, PostRight::kAllowed},
      // An empty field names no group, not user group 0.
      {"GROUP1 alone refuses group 0",
       {"3", "", "", "", "", "", "", ""},
       "",
       0,
       0,
       PostRight::kWrongGroup},
      {"blank fields refuse group 0", {"3", "   ", "          "}, "", 0, 0, PostRight::kWrongGroup},
      {"a 0 admits group 0", {"3", "0"}, "", 0, 0, PostRight::kAllowed},
      {"group with blanks", {"  7 "}, "", 7, 0, PostRight::kAllowed},
      {"POST 20 admits 20", {}, "20", 1, 20, PostRight::kAllowed},
      {"POST 20 refuses 19", {}, "20", 1, 19, PostRight::kWrongLevel},
      {"group test comes first", {"3"}, "20", 5, 19, PostRight::kWrongGroup},
      {"both pass", {"3"}, "20", 3, 50, PostRight::kAllowed},
      {"negative level", {}, "-5", 1, -5, PostRight::kAllowed},
  };
  for (const RightCase& c : cases) {
    PostingGroup record;
    // Fields beyond the row's list keep the record's own defaults.
    for (std::size_t i = 0; i < c.groups.size(); ++i) record.group[i] = c.groups[i];
    record.post = c.post;
    EXPECT_EQ(post_right(record, c.userGroup, c.level), c.expected) << c.name;
  }
}

// The text after the colon is carried over with its blank, so "Subject:x" becomes "Re:x". An
// existing "Re:" counts in either case, but only with its colon: "Reply" still gets the prefix.
// The 4040 character subject is cut to 75.
TEST(FollowUpSubject, FromTheSubjectLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Subject: Hello\n", "Re: Hello"},
      {"Subject: RE: x\n", "RE: x"},
      {"Subject: Re: news\n", "Re: news"},
      {"Subject: re:news\n", "re:news"},
      {"Subject: Reply\n", "Re: Reply"},
      {"Subject:x\n", "Re:x"},
      {"Subject:\n", "Re:"},
      {"Subject:", "Re:"},
      {"\n", "Re: ... no subject ..."},
      {"", "Re: ... no subject ..."},
      {"From: a@b\n", "Re: ... no subject ..."},
      {"Subject: " + std::string(4040, 'x'), "Re: " + std::string(75, 'x')},
      {"Subject: a   \n", "Re: a"},
  };
  for (const auto& [piece, expected] : cases)
    EXPECT_EQ(follow_up_subject(piece), expected) << piece.substr(0, 40);
}

// All lines go into one record in the given order, so a repeated header shows which line wins.
ReferenceHeaders headers_of(const std::vector<std::string>& lines) {
  ReferenceHeaders h;
  for (const std::string& line : lines) take_reference_line(line + "\n", h);
  return h;
}

TEST(ReferenceHeaders, TakesTheThreeLines) {
  ReferenceHeaders h =
      headers_of({"Message-ID:   <c@x>  ", "Followup-To: alt.test", "References: <a> <b>",
                  "message-id: <wrong case>", "Subject: s"});
  // Header names are matched by case: the later "message-id:" line would otherwise have replaced
  // this value.
  EXPECT_EQ(h.messageId, "<c@x>");
  EXPECT_EQ(h.followupTo, "alt.test");
  EXPECT_EQ(h.references, "<a> <b>");
  // A later line of the same kind wins.
  take_reference_line("Message-ID: <d@x>\n", h);
  EXPECT_EQ(h.messageId, "<d@x>");
}

// The id is 402 characters long; only messageIdWhole keeps all of it.
TEST(ReferenceHeaders, LongValuesAreCutAt299) {
  std::string id = "<" + std::string(400, 'm') + ">";
  ReferenceHeaders h = headers_of({"Message-ID: " + id, "References: " + id});
  EXPECT_EQ(h.messageId.size(), 299u);
  EXPECT_EQ(h.references.size(), 299u);
  EXPECT_EQ(h.messageIdWhole, id);
}

struct RefCase {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;
};

// A value cut at 299 may end inside an id, and such a piece must not reach the result. After the
// 282 characters of fill and a blank, 16 remain: the long b reference loses its ">" and is
// dropped, while "<", 14 b's and ">" fit exactly and stay.
TEST(FollowUpReferences, ThreadsBelowTheAnsweredArticle) {
  std::string longId = "<" + std::string(320, 'l') + ">";
  std::string fill = "<" + std::string(280, 'f') + ">";  // 282 characters
  const RefCase cases[] = {
      {"references and id", {"References: <a> <b>", "Message-ID: <c>"}, "<a> <b> <c>"},
      {"only the id", {"Message-ID: <c>"}, "<c>"},
      {"neither", {"Subject: x"}, ""},
      {"only references", {"References: <a> <b>"}, "<a> <b>"},
      {"trailing blanks", {"References: <a>   ", "Message-ID: <c>   "}, "<a> <c>"},
      {"id without brackets", {"References: <a>", "Message-ID: c@x"}, "<a>"},
      {"id with a blank inside", {"References: <a>", "Message-ID: <c d>"}, "<a>"},
      {"reference without brackets", {"References: a@x <b>", "Message-ID: <c>"}, "<b> <c>"},
      {"id cut short", {"References: <a>", "Message-ID: " + longId}, "<a>"},
      {"last reference cut short",
       {"References: " + fill + " <bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb>", "Message-ID: <c>"},
       fill + " <c>"},
      {"cut at a blank keeps the last whole reference",
       {"References: " + fill + " <" + std::string(14, 'b') + "> <zzz>", "Message-ID: <c>"},
       fill + " <" + std::string(14, 'b') + "> <c>"},
  };
  for (const RefCase& c : cases)
    EXPECT_EQ(follow_up_references(headers_of(c.lines)), c.expected) << c.name;
}

}  // namespace
