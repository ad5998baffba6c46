// Freeing a window while its box stays drawn.
#include "posting/kept_box.h"

#include <vector>

#include "platform/screen.h"

// Copies the window's cells off the screen model, hides the window, which puts back what lay under
// it, and then draws the copy again in the same row and column order.
void free_keeping_box(kit::Window& window) {
  if (!window.shown())
    return;
  kit::ScreenModel& model = kit::screen();
  std::vector<kit::Cell> box;
  for (int r = window.top(); r <= window.bottom(); ++r)
    for (int c = window.left(); c <= window.right(); ++c) box.push_back(model.cells[r][c]);
  window.hide();
  std::size_t i = 0;
  for (int r = window.top(); r <= window.bottom(); ++r)
    for (int c = window.left(); c <= window.right(); ++c, ++i)
      kit::put_char(r, c, box[i].ch, box[i].attr);
}
