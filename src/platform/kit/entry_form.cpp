// Entry fields over text buffers: editing within a field, moving between
// fields, and the keys that end the read.
#include "platform/kit/entry_form.h"

#include "platform/dos/ascii_case.h"
#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {

// Field cells stand out against the window: its text attribute with the
// colours swapped.
unsigned char field_attr(unsigned char textAttr) {
  // Bits 0-2 and 4-6 change places while bits 3 and 7 are dropped: 0x1F becomes 0x71.
  return static_cast<unsigned char>(((textAttr & 0x07) << 4) | ((textAttr >> 4) & 0x07));
}

bool printable(int key) {
  return (key >= 32 && key <= 126) || (key >= 128 && key <= 255);
}

// The character a key puts into a field cell under the picture, or -1.
int fit_picture(char picture, int key) {
  if (!printable(key))
    return -1;
  if (picture == '9')
    return key >= '0' && key <= '9' ? key : -1;
  // The unsigned cast keeps codes from 128 up positive; as a negative char they would look like a
  // refusal.
  if (picture == '!')
    return static_cast<unsigned char>(dos::upper_ascii(static_cast<char>(key)));
  return key;
}

}  // namespace

int read_form(Window& window, std::vector<Field>& fields) {
  std::vector<Field*> live;
  for (Field& f : fields) {
    if (!f.text)
      continue;
    // Text longer than the picture is cut. From here on both have the same length, which lets one
    // position index either.
    f.text->resize(f.picture.size(), ' ');
    live.push_back(&f);
  }
  const unsigned char attr = field_attr(window.text_attr());
  for (Field* f : live) window.write(f->row, f->col, *f->text, attr);
  // The loop below needs at least one field, as it indexes live at once.
  if (live.empty())
    return kEnter;

  int current = 0;
  int pos = 0;
  bool insert = false;
  const int last = static_cast<int>(live.size()) - 1;
  while (true) {
    Field& f = *live[current];
    std::string& text = *f.text;
    const int len = static_cast<int>(text.size());
    window.set_cursor(f.row, f.col + pos);
    int key = get_key();
    int next = current;
    switch (key) {
      case kLeft:
        if (pos > 0)
          --pos;
        break;
      case kRight:
        // The cursor may rest one cell past the field, where Backspace still works but typing and
        // Del do nothing.
        if (pos < len)
          ++pos;
        break;
      case kHome:
        pos = 0;
        break;
      case kEnd: {
        size_t end = text.find_last_not_of(' ');
        // "AB   " puts the cursor at 2, just after the B; an all-blank field puts it at 0.
        pos = end == std::string::npos ? 0 : static_cast<int>(end) + 1;
        break;
      }
      case kIns:
        insert = !insert;
        break;
      case kBackspace:
        // Leaving here keeps Backspace in the first cell from falling through and deleting the
        // character under the cursor.
        if (pos == 0)
          break;
        --pos;
        [[fallthrough]];
      case kDel:
        if (pos < len) {
          text.erase(pos, 1);
          // The blank added at the end restores the length that erase shortened.
          text.push_back(' ');
        }
        break;
      case kCtrlY:
        for (int i = pos; i < len; ++i) text[i] = ' ';
        break;
      case kUp:
      case kShiftTab:
        if (current > 0)
          next = current - 1;
        break;
      case kEnter:
        // Only Enter finishes the form from the last field; Down and Tab stay there.
        if (current == last)
          return kEnter;
        next = current + 1;
        break;
      case kDown:
      case kTab:
        if (current < last)
          next = current + 1;
        break;
      case kCtrlHome:
        next = 0;
        break;
      case kCtrlEnd:
        next = last;
        break;
      case kCtrlW:
      case kCtrlQ:
      case kEsc:
        return key;
      default: {
        if (key >= 256)
          return key;
        if (pos >= len)
          break;
        int ch = fit_picture(f.picture[pos], key);
        if (ch < 0)
          break;
        if (insert) {
          // A full field takes nothing more rather than push its last
          // character out.
          if (text[len - 1] != ' ')
            break;
          // Dropping the trailing blank first keeps the length: X inserted at 1 in "AB  " gives
          // "AXB ".
          text.pop_back();
          text.insert(text.begin() + pos, static_cast<char>(ch));
        } else {
          text[pos] = static_cast<char>(ch);
        }
        ++pos;
        break;
      }
    }
    window.write(f.row, f.col, text, attr);
    if (next != current) {
      current = next;
      // A new field starts at its first cell, while the insert mode carries over.
      pos = 0;
    }
  }
}

}  // namespace kit
