// The full-screen help of the group list and the insert screen.
#pragma once

#include <span>

struct HelpLine {
  int row;
  const char* text;
};

// A double-bordered window over the whole screen with the `headings` centred
// on their rows and the `lines` from column 24, "PRESS ANY KEY" on row 22;
// waits for a key and takes the window down again.
void show_help_screen(std::span<const HelpLine> headings, std::span<const HelpLine> lines);
