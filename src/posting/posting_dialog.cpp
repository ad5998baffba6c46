// The opening steps that a new article and a binary posting share.
#include "posting/posting_dialog.h"

#include <vector>

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"
#include "posting/post_rights.h"
#include "posting/resolve_posting_group.h"
#include "posting/warning_file.h"

namespace {

constexpr int kGroupField = 54;

}  // namespace

int open_posting(const std::string& entryName, const GroupFinder& find, std::string& name) {
  PostingGroup entryGroup;
  bool byAlias = false;
  if (find(dos::lower_ascii(entryName), entryGroup, byAlias) != 0) {
    show_group_not_in_database();
    return -1;
  }
  name = byAlias ? entryGroup.alias : entryGroup.grpName;
  trim_to(name, 120);
  // Rights come before the warning text, so a refused caller sees only the refusal.
  if (may_post(entryGroup) != 1)
    return -1;
  show_warning_file(entryGroup);
  return 0;
}

bool read_posting_form(const char* prompt, int width, int cut, std::string& name,
                       std::string& value) {
  kit::Window window(9, 0, 15, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(0, 1, "Post to group: ");
  window.write(3, 1, prompt);
  // The field shows exactly 54 characters, padded or cut. The padded copy in `before` is what
  // later reveals an edit.
  std::string shown = name.substr(0, kGroupField);
  shown.resize(kGroupField, ' ');
  const std::string before = shown;
  value.assign(static_cast<std::size_t>(width), ' ');
  std::vector<kit::Field> fields = {
      {1, 1, &shown, std::string(kGroupField, 'X')},
      {4, 1, &value, std::string(static_cast<std::size_t>(width), 'X')}};
  int key = kit::read_form(window, fields);
  window.leave_on_screen();
  // On any other key `name` is still the prefilled one, but `value` has already been overwritten
  // with the field's content.
  if (key != kit::kEnter)
    return false;
  // An untouched 70-character name fails both tests and stays whole, although only 54 characters
  // were shown. Once edited, the field's text replaces it and the hidden tail is lost. A name of
  // up to 54 characters is always taken from the field, where trimming removes the padding.
  if (shown != before || name.size() <= static_cast<std::size_t>(kGroupField)) {
    name = shown;
    trim_to(name, 80);
  }
  trim_to(value, cut);
  return true;
}
