// The screen for adding groups from the table to the join file.
#pragma once

struct InsertScreen {
  static void run();
};
