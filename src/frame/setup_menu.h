// The SETUP menu of both list screens.
#pragma once

#include <functional>

struct SetupMenu {
  // Puts the current page in the new order; empty from the group list.
  using Resort = std::function<void()>;

  static void run(Resort resort);
  // Runs the item with `value`; 0, or for item 4 the result of saving.
  static int action(int value);
};
