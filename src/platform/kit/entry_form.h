// Entry fields on text buffers, read together as one form.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/window.h"

namespace kit {

// One field: its place in inside coordinates of the form's window, the text it
// edits (made as long as the picture, blank-padded) and its picture: "X" any
// character, "!" any character with a-z upper-cased, "9" a digit.
struct Field {
  int row = 0;
  int col = 0;
  std::string* text = nullptr;
  std::string picture;
};

// Reads the fields: Left, Right, Home, End move in a field; Ins switches
// insert/overwrite; Del and Backspace delete; Ctrl+Y clears to the end of the
// field; Up and Shift+Tab go to the previous field, Down, Tab and Enter to the
// next, Ctrl+Home and Ctrl+End to the first and last. Only printable keys
// (32-126, 128-255) that fit the picture are taken. Returns the key that ended
// the read: 13 (Enter past the last field), 23 (Ctrl+W), 17 (Ctrl+Q), 27 (Esc)
// or any other extended key.
int read_form(Window& window, std::vector<Field>& fields);

}  // namespace kit
