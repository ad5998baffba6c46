// The subject filter: its keyword dialog and the test of a subject.
#include "frame/keyword_filter.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"

// Keeps the subject filter's keywords, lets the user edit them and tests subjects against them.
// edit works on blank-padded copies, store_field tidies each one before it is stored, and matches
// searches the upper-cased subject for the stored keywords. A new filter starts with blank slots,
// and keyword_filter hands out the one instance that all callers share.
KeywordFilter::KeywordFilter() {
  for (auto& slot : slots) {
    std::memset(slot, 0, kSlotSize);
    std::memset(slot, ' ', kFieldWidth);
  }
}

// Leading blanks shrink to a single one instead of vanishing: "  cat" becomes " cat", which can
// tie the keyword to the start of a word. A field of blanks only ends up empty.
void KeywordFilter::store_field(int index, const std::string& field) {
  std::string text = field;
  bool leadingBlank = !text.empty() && text[0] == ' ';
  trim_to(text, kFieldWidth);
  strip_leading_spaces(text);
  if (leadingBlank && !text.empty())
    text.insert(0, 1, ' ');
  set_keyword(index, text);
}

void KeywordFilter::edit() {
  std::vector<std::string> work(kSlots);
  for (int i = 0; i < kSlots; ++i) {
    work[i] = std::string(kFieldWidth, ' ');
    std::string current = keyword(i);
    // Replaces as many characters as it inserts, so the work string keeps the field's width.
    work[i].replace(0, std::min<std::size_t>(current.size(), kFieldWidth), current, 0, kFieldWidth);
  }

  kit::Window window(6, 13, 19, 67);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  // The positions of this window count from its corner: row 0 is the border.
  window.write_frame_centered(0, " Enter the filter keywords ", 15);
  std::vector<kit::Field> fields;
  for (int i = 0; i < kSlots; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "Filter %d: ", i + 1);
    // Frame row i + 2 is inside row i + 1, the row given to the field, so label and field share a
    // line.
    window.write_frame(i + 2, 1, label, 7);
    fields.push_back({i + 1, 10, &work[i], std::string(kFieldWidth, '!')});
  }
  window.write_frame_centered(11, "'CTRL + W' FOR SAVE AND EXIT / 'ESC' FOR EXIT", 7);
  int key = kit::read_form(window, fields);
  window.hide();

  if (key != kit::kEnter && key != kit::kCtrlW)
    return;
  for (int i = 0; i < kSlots; ++i) store_field(i, work[i]);
  // Saving switches the filter on even when no keyword was entered; leaving with another key
  // changes neither the slots nor this switch.
  active = 1;
}

// One keyword found anywhere in the subject is enough, and with no keywords set each subject
// passes. active is not looked at here, so the result is the same whether the filter is on or off.
bool KeywordFilter::matches(const std::string& subject) const {
  std::string upper = dos::upper_ascii(subject);
  bool anyKeyword = false;
  for (int i = 0; i < kSlots; ++i) {
    std::string k = keyword(i);
    if (k.empty())
      continue;
    anyKeyword = true;
    if (upper.find(k) != std::string::npos)
      return true;
  }
  return !anyKeyword;
}

KeywordFilter& keyword_filter() {
  static KeywordFilter filter;
  return filter;
}
