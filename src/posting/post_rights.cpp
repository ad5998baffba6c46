// The posting-rights rule and its refusals.
#include "posting/post_rights.h"

#include <string>

#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"

namespace {

// Takes the text by value, so the record keeps its field as read. At most n - 1 characters remain:
// a cut at 10 leaves up to nine digits, which fit an int32_t.
std::string cut(std::string text, int n) {
  trim_to(text, n);
  return text;
}

}  // namespace

PostRight post_right(const PostingGroup& record, int32_t userGroup, int32_t accessLevel) {
  // An empty GROUP1 lifts the group restriction, whatever the others hold.
  if (!cut(record.group[0], 10).empty()) {
    bool admitted = false;
    // One match among the eight is enough: with GROUP1 "5" and GROUP2 "12", user group 12 is
    // admitted and 7 is not. Empty fields are skipped and match nobody.
    for (const std::string& field : record.group) {
      std::string group = cut(field, 10);
      if (!group.empty() && static_cast<int32_t>(parse_long(group)) == userGroup)
        admitted = true;
    }
    if (!admitted)
      return PostRight::kWrongGroup;
  }
  // POST is a minimum: "50" refuses level 49 and admits 50, while an empty field sets none. A
  // caller who fails both tests is told about the group, which comes first.
  std::string level = cut(record.post, 10);
  if (!level.empty() && static_cast<int32_t>(parse_long(level)) > accessLevel)
    return PostRight::kWrongLevel;
  return PostRight::kAllowed;
}

int may_post(const PostingGroup& record) {
  const UserIdentity& user = reader().user;
  switch (post_right(record, user.userGroup, user.accessLevel)) {
    case PostRight::kWrongGroup:
      MessageBox::show("SORRY YOU CAN'T POST IN THIS NEWSGROUP. YOU HAVE NOT THE RIGHT GROUP");
      return -1;
    case PostRight::kWrongLevel:
      MessageBox::show("SORRY YOU CAN'T POST IN THIS NEWSGROUP. YOU HAVE NOT THE RIGHT LEVEL");
      return -1;
    case PostRight::kAllowed:
      break;
  }
  return 1;
}
