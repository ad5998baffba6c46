// The twelve header keywords that decide which header lines the viewer shows.
#include "frame/header_keywords.h"

#include <cstring>
#include <vector>

#include "frame/text_utils.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/window.h"

// Lets the user edit the header keywords in a form and stores them only when it is left with Enter
// or Ctrl+W. Each keyword is copied into a blank-padded string of 40 characters, the form edits
// those strings through pointers, and the stripped results go back through set_keyword.
void HeaderKeywords::edit() {
  std::vector<std::string> work(kSlots);
  for (int i = 0; i < kSlots; ++i) {
    work[i] = std::string(40, ' ');
    std::string current = keyword(i).substr(0, 40);
    work[i].replace(0, current.size(), current);
  }

  kit::Window window(3, 13, 21, 67);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write_centered(0, " Enter the header keywords ");
  std::vector<kit::Field> fields;
  char label[16];
  for (int n = 1; n <= kSlots; ++n) {
    std::snprintf(label, sizeof label, "Keyword %2d: ", n);
    window.write(n + 1, 1, label);
    // The field points into work, so that vector must not be resized until the form has been read.
    fields.push_back({n + 1, 12, &work[n - 1], std::string(40, '!')});
  }
  window.write_centered(15, "TO VIEW THE FULL HEADER SET KEYWORD 1 = ALL");
  window.write_centered(16, "'CTRL + W' FOR SAVE AND EXIT / 'ESC' FOR EXIT");
  int key = kit::read_form(window, fields);
  window.hide();

  // 13 is Enter and 23 is Ctrl+W; after any other key the slots stay as they were.
  if (key != 13 && key != 23)
    return;
  for (int i = 0; i < kSlots; ++i) {
    std::string text = work[i];
    trim_to(text, 40);
    strip_leading_spaces(text);
    set_keyword(i, text);
  }
}
