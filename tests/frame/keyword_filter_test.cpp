// The subject filter's stored keywords and its test.
#include "frame/keyword_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pads the text with blanks to 40 characters, the form in which a filled entry field reaches
// store_field.
std::string field(const std::string& typed) {
  std::string f = typed;
  f.resize(40, ' ');
  return f;
}

// Several leading blanks shrink to one, which is kept because it matters in matching; trailing
// blanks go, and a field of blanks clears the slot. At most 39 characters are stored.
TEST(KeywordFilter, StoreRules) {
  const std::pair<const char*, const char*> cases[] = {
      {" NEWS", " NEWS"}, {"   NEWS  ", " NEWS"}, {"UNIX", "UNIX"}, {"", ""}, {"   ", ""}};
  KeywordFilter f;
  for (const auto& [typed, stored] : cases) {
    f.store_field(0, field(typed));
    EXPECT_EQ(f.keyword(0), stored) << "'" << typed << "'";
  }
  f.store_field(0, std::string(40, 'K'));
  EXPECT_EQ(f.keyword(0), std::string(39, 'K'));
}

TEST(KeywordFilter, Matches) {
  KeywordFilter f;
  // Every slot is emptied first, so the result doesn't depend on what a new filter holds.
  for (int i = 0; i < KeywordFilter::kSlots; ++i) f.store_field(i, field(""));
  EXPECT_TRUE(f.matches("anything"));  // no keyword: every article passes

  // The leading blank must be found in the subject too, so INTERNET fails, and so does NET at the
  // very start. Case is ignored.
  f.store_field(0, field(" NET"));
  struct Case {
    const char* subject;
    bool passes;
  } net[] = {{"DOS NET NEWS", true}, {"INTERNET", false}, {"NET...", false}, {"dos net", true}};
  for (const auto& c : net) EXPECT_EQ(f.matches(c.subject), c.passes) << c.subject;

  f.store_field(0, field("UNIX"));
  // One matching keyword is enough. The empty slots between the two are skipped; if they matched
  // everything, Mac would pass.
  f.store_field(3, field("DOS"));
  EXPECT_TRUE(f.matches("Unix tips"));
  EXPECT_TRUE(f.matches("Pdos news"));
  EXPECT_FALSE(f.matches("Mac"));
}

}  // namespace
