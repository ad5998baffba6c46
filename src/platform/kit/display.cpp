// The installed display behind refresh and console_write.
#include "platform/kit/display.h"

#include "platform/kit/screen.h"

namespace kit {
namespace {
Display installed;
}  // namespace

void set_display(const Display& display) {
  installed = display;
}

bool display_up() {
  return installed.up && installed.up();
}

void refresh() {
  if (installed.refresh)
    installed.refresh();
}

}  // namespace kit
