// Entry fields over texts longer than the field: what the field cannot show
// is kept unless the field was edited.
#include "posting/long_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(LongEntry, UneditedFieldsKeepTheWholeText) {
  const std::string long79 = std::string(70, 'a') + "@host.xyz";
  EXPECT_EQ(entry_buffer("ab", 5), "ab   ");
  EXPECT_EQ(entry_buffer(long79, 76), long79.substr(0, 76));
  struct Case {
    std::string text, field, result;
  };
  const Case cases[] = {
      {long79, long79.substr(0, 76), long79},
      {long79, "edited" + std::string(70, ' '), "edited" + std::string(70, ' ')},
      {"ann", "ann" + std::string(73, ' '), "ann"},
      {std::string(76, ' '), std::string(76, ' '), std::string(76, ' ')},
      {"", "x" + std::string(75, ' '), "x" + std::string(75, ' ')},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_result(c.text, c.field), c.result) << c.text;
}

}  // namespace
