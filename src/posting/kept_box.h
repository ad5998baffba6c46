// Letting a dialog box go while its picture stays on the screen.
#pragma once

#include "platform/window.h"

// Frees the shown window without putting back what lay under it: the box
// stays visible until the screen is next cleared or drawn over.
void free_keeping_box(kit::Window& window);
