// The full-screen help of the group list and the insert screen.
#include "groups/help_screen.h"

#include "platform/kit/key_source.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

// Draws the caller's rows in a window and blocks until a key arrives. The key is discarded, so it
// does not also act as a command on the screen underneath.
void show_help_screen(std::span<const HelpLine> headings, std::span<const HelpLine> lines) {
  kit::Window help(0, 0, 24, 79);
  help.set_border(kit::kDoubleBorder, 7);
  help.set_text_attr(7);
  help.show();
  for (const HelpLine& line : headings) help.write_centered(line.row, line.text);
  for (const HelpLine& line : lines) help.write(line.row, 24, line.text);
  help.write_centered(22, "PRESS ANY KEY");
  kit::park_cursor();
  kit::get_key();
  help.hide();
}
