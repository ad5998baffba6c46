// The box that shows one line of text and waits for any key.
#include "frame/message_box.h"

#include "frame/yes_no.h"
#include "platform/keyboard.h"
#include "platform/window.h"

void MessageBox::show(std::string_view text) {
  int width = static_cast<int>(text.size());
  if (width < 20)
    width = 20;
  if (width > kMaxBoxWidth)
    width = kMaxBoxWidth;
  int left = (80 - width) / 2;
  kit::Window window(10, left, 13, left + width + 1);
  window.set_text_attr(kBoxAttr);
  window.set_border(kit::kDoubleBorder, kBoxAttr);
  window.show();
  window.write_centered(0, text.substr(0, kMaxBoxWidth));
  window.write_centered(1, " PRESS ANY KEY ");
  kit::get_key();
  window.hide();
}
