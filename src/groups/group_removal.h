// Removing a group from the join file.
#pragma once

struct GroupRemoval {
  // Asks, then drops the lines of entry `index`'s group; the entry becomes
  // "###############" when it was removed.
  static void remove(int index);
};
