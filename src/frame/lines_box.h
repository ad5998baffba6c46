// A message box of several lines, for what one line cannot hold (the files a
// decoder wrote, a program's own message); waits for any key.
#pragma once

#include <string>
#include <vector>

// Shows the lines (each cut to the box's width), as many as the screen holds;
// a last line says how many more there were.
void show_lines_box(const std::vector<std::string>& lines);
