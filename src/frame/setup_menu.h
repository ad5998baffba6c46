// The SETUP menu of both list screens.
#pragma once

struct SetupMenu {
  // `lineCount`: lines on the current article page, 0 from the group list.
  static void run(int lineCount);
  // Runs the item with `value`; 0, or for item 4 the result of saving.
  static int action(int value);
};
