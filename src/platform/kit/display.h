// What the cell model needs to know of the backend that shows it: whether a
// screen is up, and how to push the model there. The terminal part installs
// both; without it the model is drawn into and shown nowhere.
#pragma once

namespace kit {

struct Display {
  bool (*up)() = nullptr;       // a screen shows the model
  void (*refresh)() = nullptr;  // pushes the model to it
};

void set_display(const Display& display);

// True when the installed display is up.
bool display_up();

}  // namespace kit
