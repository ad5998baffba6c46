// The box that shows one line of text and waits for any key.
#pragma once

#include <string_view>

struct MessageBox {
  static void show(std::string_view text);
};
