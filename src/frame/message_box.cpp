// The box that shows one line of text and waits for any key.
#include "frame/message_box.h"

#include "frame/centred_box.h"
#include "platform/kit/key_source.h"

void MessageBox::show(std::string_view text) {
  CentredBox box(10, 13, static_cast<int>(text.size()), 20);
  box.window().write_centered(0, text.substr(0, kMaxBoxWidth));
  box.window().write_centered(1, " PRESS ANY KEY ");
  kit::get_key();
  box.window().hide();
}
