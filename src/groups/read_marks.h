// Saving the read mark of the current group when its article list is left.
#pragma once

struct ReadMarks {
  static void save(int lineCount);
};
