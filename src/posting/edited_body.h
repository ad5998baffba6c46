// The body file as the editor left it.
#pragma once

#include <string>

// 0 when the body is a file of its own (or gone, which sends an empty text);
// -1 after a message when the editor left a link, a directory or a device in
// its place: every later step would write through it to whatever it names.
int check_edited_body(const std::string& bodyPath);
